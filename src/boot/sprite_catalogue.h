#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json.h"

namespace quibo {

/// The packaged sprite catalogue: a JSON object whose members, in document order, are the skin
/// sprites. A member's key names the sprite (its file is key + ".png", locally and in the content
/// repository); its value gives the kind "TYP" and the "ITY" that says whether the sprite is required.
inline constexpr const char* kCatalogueAsset = "Quibo.json";
/// The working copy of the catalogue in the data directory, rewritten at every start.
inline constexpr const char* kCatalogueCopy = "db";
/// From this "ITY" on a sprite is required: an HTTP error status for it ends the loading pass.
inline constexpr std::int64_t kRequiredFrom = 31;

/// The skin kinds that the counting step lists, by their "TYP" code.
enum class SpriteKind { Body, Eye, Mouth, Brick0, Brick1 };

/// The kind of a "TYP" text: "B", "E", "M", "_" or "|", compared exactly; nothing for any other text.
std::optional<SpriteKind> spriteKindOf(std::string_view typ);

/// Whether an HTTP error status for the member `value` counts as done: its "ITY" is below 31. A
/// member without a whole-number "ITY" is taken as optional, so that one unreadable entry cannot
/// hold back every entry after it.
bool isOptionalSprite(const JsonValue& value);

/// The cache file name of a catalogue key: key + ".png", or nothing when the key could reach outside
/// the directory or the address (not a plain file name: empty, a separator, "..", a control
/// character, a URL escape "%" or a "?" or "#"). Such an entry is skipped everywhere: never fetched, never counted, never listed.
std::optional<std::string> spriteFileName(std::string_view key);

/// The path "{0}/{1}" of `fileName` in the data directory `dataDir`: the cache layout the sprite
/// library reads back. Nothing without a data directory, or when `fileName` is not a plain name.
std::optional<std::filesystem::path> dataFile(const std::filesystem::path& dataDir, std::string_view fileName);

}  // namespace quibo

// The sprite catalogue as BootLoader reads it: the document must be a JSON object, and each member in
// document order becomes a cache file name, a required-or-optional fetch and, for the five kinds, a
// listed skin. BootLoader's loading pass and counting step walk the members the same way; they need
// an engine and the network, so this walk stands in for them around the same functions.

#include <filesystem>
#include <string>

#include "boot/sprite_catalogue.h"
#include "fuzz_target.h"
#include "platform/io/files.h"

namespace quibo::fuzz {

namespace {
const std::filesystem::path kDataDir = "/quibo-fuzz/data";

void checkMember(const std::string& key, const JsonValue& value) {
  if (const std::optional<std::string> fileName = spriteFileName(key)) {
    expect(*fileName == key + ".png", "a cache file is named by its key and .png");
    const std::optional<std::filesystem::path> path = dataFile(kDataDir, *fileName);
    expect(path.has_value(), "a plain sprite file name has a place in the data directory");
    if (path) {
      expect(path->filename() == *fileName, "the cache file keeps its whole name");
      expect(path->lexically_normal().parent_path() == kDataDir, "a cache file stays in the data directory");
    }
  }

  const std::optional<std::int64_t> ity = value.member("ITY").integer();
  if (ity) {
    const std::string digits = std::to_string(*ity);
    expect(JsonDocument::parse(digits)->root().integer() == ity, "a whole number reads back as itself");
    expect(JsonDocument::parse("\"" + digits + "\"")->root().integer() == ity, "a whole number's digits read back as it");
    expect(isOptionalSprite(value) == (*ity < kRequiredFrom), "\"ITY\" from 31 on makes a sprite required");
  } else {
    expect(isOptionalSprite(value), "a sprite without a whole-number \"ITY\" is optional");
  }

  const std::string typ = value.member("TYP").text();
  if (spriteKindOf(typ)) expect(typ.size() == 1, "a listed kind is one of the one-character codes");
}
}  // namespace

void catalogue(Bytes input) {
  const std::optional<JsonDocument> dic = JsonDocument::parse(asText(input));
  if (!dic || !dic->root().isObject()) return;  // BootLoader keeps no catalogue and fetches nothing
  for (const JsonMember& entry : dic->root().members()) checkMember(std::string(entry.key), entry.value);
}

}  // namespace quibo::fuzz

QUIBO_FUZZ_ENTRY(quibo::fuzz::catalogue)

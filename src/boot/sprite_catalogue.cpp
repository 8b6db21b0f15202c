#include "boot/sprite_catalogue.h"

#include "platform/io/files.h"

namespace quibo {

std::optional<SpriteKind> spriteKindOf(std::string_view typ) {
  if (typ == "B") return SpriteKind::Body;
  if (typ == "E") return SpriteKind::Eye;
  if (typ == "M") return SpriteKind::Mouth;
  if (typ == "_") return SpriteKind::Brick0;
  if (typ == "|") return SpriteKind::Brick1;
  return std::nullopt;
}

bool isOptionalSprite(const JsonValue& value) {
  const std::optional<std::int64_t> ity = value.member("ITY").integer();
  return !ity || *ity < kRequiredFrom;
}

std::optional<std::string> spriteFileName(std::string_view key) {
  if (!isPlainFileName(key)) return std::nullopt;
  // The key is also joined onto the repository's address as it is: an escape ("%2F" decodes to a
  // separator) or a query or fragment mark would make the address name something else.
  if (key.find_first_of("%?#") != std::string_view::npos) return std::nullopt;
  std::string name = std::string(key) + ".png";
  if (!isPlainFileName(name)) return std::nullopt;  // too long once the extension is on
  return name;
}

std::optional<std::filesystem::path> dataFile(const std::filesystem::path& dataDir, std::string_view fileName) {
  if (dataDir.empty() || !isPlainFileName(fileName)) return std::nullopt;
  return std::filesystem::path(dataDir.string() + "/" + std::string(fileName));
}

}  // namespace quibo

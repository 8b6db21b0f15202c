/*
 * Makes display names for new players and checks the names players ask for. A requested name
 * passes through byte and UTF-8 checks, then normalisation and trimming, and only then the count
 * and the character classes, so the limits apply to the text that is returned.
 */
#include "server/display_name.h"

#include <sodium.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdio>

#include "localisation/translation_table.h"

namespace quibo::server {
namespace {

constexpr int kMaxCharacters = 16;

bool validUtf8(std::string_view text) {
  std::int32_t i = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  while (i < length) {
    UChar32 c = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The macro moves i forward and yields U+FFFD for a malformed sequence, so a genuine U+FFFD in
    // the text is refused as well.
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    if (c == 0xFFFD) return false;
  }
  return true;
}

}  // namespace

std::string generatedDisplayName(std::string_view languageCode) {
  char digits[8];
  // Zero padding keeps four digits, so 42 becomes " 0042".
  std::snprintf(digits, sizeof digits, " %04u", static_cast<unsigned>(randombytes_uniform(10000)));
  const auto word = languageCode.empty() ? std::nullopt : translatedText("Player", languageCode);
  return std::string(word.value_or("Quibo")) + digits;
}

std::optional<std::string> normalisedDisplayName(std::string_view requested) {
  // The byte limit bounds the work and makes the 32-bit length casts fit.
  if (requested.size() > 256 || !validUtf8(requested)) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::nullopt;
  icu::UnicodeString name = nfc->normalize(
      icu::UnicodeString::fromUTF8(icu::StringPiece(requested.data(), static_cast<std::int32_t>(requested.size()))),
      status);
  if (U_FAILURE(status)) return std::nullopt;

  // Spaces at the ends are trimmed; inside, any space separator counts as a space.
  std::int32_t start = 0;
  std::int32_t end = name.length();
  while (start < end && u_charType(name.char32At(start)) == U_SPACE_SEPARATOR) start = name.moveIndex32(start, 1);
  while (end > start && u_charType(name.char32At(name.moveIndex32(end, -1))) == U_SPACE_SEPARATOR)
    end = name.moveIndex32(end, -1);
  name = icu::UnicodeString(name, start, end - start);

  int characters = 0;
  bool letterOrDigit = false;
  // Steps by code point: a letter that takes two UTF-16 units counts once, and so does e with a
  // combining acute, which NFC has already joined.
  for (std::int32_t i = 0; i < name.length(); i = name.moveIndex32(i, 1)) {
    const UChar32 c = name.char32At(i);
    const auto category = static_cast<UCharCategory>(u_charType(c));
    switch (category) {
      case U_UPPERCASE_LETTER:
      case U_LOWERCASE_LETTER:
      case U_TITLECASE_LETTER:
      case U_MODIFIER_LETTER:
      case U_OTHER_LETTER:
      case U_DECIMAL_DIGIT_NUMBER:
        letterOrDigit = true;
        break;
      case U_NON_SPACING_MARK:
      case U_ENCLOSING_MARK:
      case U_COMBINING_SPACING_MARK:
      case U_SPACE_SEPARATOR:
        break;
      default:
        return std::nullopt;
    }
    if (++characters > kMaxCharacters) return std::nullopt;
  }
  // A name of spaces only has been trimmed to nothing and ends here, as does one made of marks
  // alone.
  if (!letterOrDigit) return std::nullopt;
  std::string out;
  name.toUTF8String(out);
  return out;
}

}  // namespace quibo::server

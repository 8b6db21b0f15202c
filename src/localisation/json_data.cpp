#include "localisation/json_data.h"

#include <array>

#include "localisation/language_code.h"
#include "localisation/translation_table.h"
#include "platform/io/device.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {

constexpr std::array<std::string_view, 9> kBuiltInFontCodes = {"TH", "AE", "KR", "JP", "VN",
                                                               "RU", "IS", "UK", "CN"};

// The draw's upper bound is fixed, not the list's length: the first positions of a list that does
// not divide 26 come up more often, as intended.
constexpr int kGreetingDraws = 26;

}  // namespace

namespace {
// The session's language, chosen from the device's on its first use.
struct LanguageChoice {
  std::string code{languageCodeFor(platform().device().language())};
};
}  // namespace

const std::string& JsonData::languageCode() { return platform().sessionState<LanguageChoice>().code; }

bool JsonData::getFont() {
  const std::string& code = languageCode();
  for (std::string_view fontCode : kBuiltInFontCodes) {
    if (code == fontCode) return true;
  }
  return false;
}

std::string JsonData::getChipByID(std::string_view keyValue) {
  const std::string& code = languageCode();
  if (keyValue == kGreetingKey) {
    const auto greetings = greetingsFor(code);
    const auto count = static_cast<int>(greetings.size());
    // A scripted draw may lie outside [0, 26); keep the position inside the list all the same.
    const int position = ((platform().random().range(0, kGreetingDraws) % count) + count) % count;
    return std::string(greetings[static_cast<std::size_t>(position)]);
  }
  return std::string(translatedText(keyValue, code).value_or(keyValue));
}

}  // namespace quibo

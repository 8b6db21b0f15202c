/*
 * Turns language names, locale codes and environment settings into one SystemLanguage value, and
 * such a value back into its name. Two constant tables hold the data: kNames is indexed by
 * enumeration value, and kCodes is searched by two-letter code. The environment and SDL lookups
 * both pass their text to languageByCode(), which splits it into lower-case subtags and refines
 * Chinese further through chineseVariant(). parseSystemLanguage() tries the names first and the
 * codes second. Nothing is kept between calls.
 */
#include "platform/io/device_language.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace quibo {

namespace {

using enum SystemLanguage;

struct NameEntry {
  SystemLanguage language;
  std::string_view name;
};

// In the enumeration's order, so that a value's name is found by its index.
constexpr NameEntry kNames[] = {
    {Afrikaans, "Afrikaans"},
    {Arabic, "Arabic"},
    {Basque, "Basque"},
    {Belarusian, "Belarusian"},
    {Bulgarian, "Bulgarian"},
    {Catalan, "Catalan"},
    {Chinese, "Chinese"},
    {ChineseSimplified, "ChineseSimplified"},
    {ChineseTraditional, "ChineseTraditional"},
    {Czech, "Czech"},
    {Danish, "Danish"},
    {Dutch, "Dutch"},
    {English, "English"},
    {Estonian, "Estonian"},
    {Faroese, "Faroese"},
    {Finnish, "Finnish"},
    {French, "French"},
    {German, "German"},
    {Greek, "Greek"},
    {Hebrew, "Hebrew"},
    {Hindi, "Hindi"},
    {Hungarian, "Hungarian"},
    {Icelandic, "Icelandic"},
    {Indonesian, "Indonesian"},
    {Italian, "Italian"},
    {Japanese, "Japanese"},
    {Korean, "Korean"},
    {Latvian, "Latvian"},
    {Lithuanian, "Lithuanian"},
    {Norwegian, "Norwegian"},
    {Polish, "Polish"},
    {Portuguese, "Portuguese"},
    {Romanian, "Romanian"},
    {Russian, "Russian"},
    {SerboCroatian, "SerboCroatian"},
    {Slovak, "Slovak"},
    {Slovenian, "Slovenian"},
    {Spanish, "Spanish"},
    {Swedish, "Swedish"},
    {Thai, "Thai"},
    {Turkish, "Turkish"},
    {Ukrainian, "Ukrainian"},
    {Vietnamese, "Vietnamese"},
    {Unknown, "Unknown"},
};
// Runs at compile time, so a row that is missing or out of place stops the build instead of making
// systemLanguageName() return the wrong name.
constexpr bool namesFollowEnumeration() {
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i].language != static_cast<SystemLanguage>(i)) return false;
  }
  // Enumerators count from 0, so with Unknown last its value plus one is the number of languages.
  // This catches a table that ends too early, which the loop alone would accept.
  return std::size(kNames) == static_cast<std::size_t>(Unknown) + 1;
}
static_assert(namesFollowEnumeration());

// Several codes may share one language. Codes must be written in lower case here, because they are
// compared with subtags that are already lowered.
struct CodeEntry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 language subtags, plus the legacy and sibling codes that platforms still report.
constexpr CodeEntry kCodes[] = {
    {"af", Afrikaans},     {"ar", Arabic},        {"eu", Basque},        {"be", Belarusian},
    {"bg", Bulgarian},     {"ca", Catalan},       {"zh", Chinese},       {"cs", Czech},
    {"da", Danish},        {"nl", Dutch},         {"en", English},       {"et", Estonian},
    {"fo", Faroese},       {"fi", Finnish},       {"fr", French},        {"de", German},
    {"el", Greek},         {"he", Hebrew},        {"iw", Hebrew},        {"hi", Hindi},
    {"hu", Hungarian},     {"is", Icelandic},     {"id", Indonesian},    {"in", Indonesian},
    {"it", Italian},       {"ja", Japanese},      {"ko", Korean},        {"lv", Latvian},
    {"lt", Lithuanian},    {"nb", Norwegian},     {"nn", Norwegian},     {"no", Norwegian},
    {"pl", Polish},        {"pt", Portuguese},    {"ro", Romanian},      {"ru", Russian},
    {"sh", SerboCroatian}, {"sr", SerboCroatian}, {"hr", SerboCroatian}, {"bs", SerboCroatian},
    {"sk", Slovak},        {"sl", Slovenian},     {"es", Spanish},       {"sv", Swedish},
    {"th", Thai},          {"tr", Turkish},       {"uk", Ukrainian},     {"vi", Vietnamese},
};

// Changes only A to Z by plain arithmetic, so the result does not depend on the C locale, and
// bytes of multi-byte characters pass through as they are.
std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiLetterOrDigit(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }

// Compares whole names without regard to case. "Unknown" is a row too, so that text gives the
// value Unknown and not an empty result.
std::optional<SystemLanguage> languageByName(std::string_view name) {
  const std::string wanted = lowered(name);
  for (const NameEntry& entry : kNames) {
    if (lowered(entry.name) == wanted) return entry.language;
  }
  return std::nullopt;
}

// The Chinese variant told by the subtags after the language: a script subtag decides, else a region.
SystemLanguage chineseVariant(const std::vector<std::string>& subtags) {
  // Scripts get a full pass of their own before regions are looked at. "zh-Hant-CN" is therefore
  // Traditional, and so is a code that puts the region ahead of the script.
  for (const std::string& tag : subtags) {
    if (tag == "hant") return ChineseTraditional;
    if (tag == "hans") return ChineseSimplified;
  }
  for (const std::string& tag : subtags) {
    if (tag == "tw" || tag == "hk" || tag == "mo") return ChineseTraditional;
    if (tag == "cn" || tag == "sg" || tag == "my") return ChineseSimplified;
  }
  return Chinese;
}

// A locale code: language[-_]subtag... with an optional POSIX ".charset" and "@modifier" tail.
std::optional<SystemLanguage> languageByCode(std::string_view code) {
  // Cuts at the first '.' or '@', so "he_IL.UTF-8" becomes "he_IL"; with neither present,
  // find_first_of gives npos and the whole text stays.
  code = code.substr(0, code.find_first_of(".@"));
  std::vector<std::string> subtags;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = code.find_first_of("-_", begin);
    const std::string_view tag = code.substr(begin, end == std::string_view::npos ? end : end - begin);
    // One bad subtag rejects the whole code, even after a known language. An empty text, a doubled
    // separator and a trailing one ("en_") all yield an empty tag and end here.
    if (tag.empty() || tag.size() > 8 || !std::all_of(tag.begin(), tag.end(), isAsciiLetterOrDigit)) {
      return std::nullopt;
    }
    subtags.push_back(lowered(tag));
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  const std::string language = subtags.front();
  // Three-letter codes are refused here, as are names such as "French", which pass the subtag
  // check above as a single tag.
  if (language.size() != 2 || !std::all_of(language.begin(), language.end(), isAsciiLetter))
    return std::nullopt;
  const auto entry = std::find_if(std::begin(kCodes), std::end(kCodes),
                                  [&](const CodeEntry& e) { return e.code == language; });
  if (entry == std::end(kCodes)) return std::nullopt;
  // For languages other than Chinese the later subtags have no effect beyond having to be well
  // formed: "pt_BR" and "pt" both give Portuguese.
  if (entry->language != Chinese) return entry->language;
  subtags.erase(subtags.begin());
  return chineseVariant(subtags);
}

}  // namespace

std::string_view systemLanguageName(SystemLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  // The bounds check covers values cast from arbitrary integers; a negative one turns into a huge
  // index and also gets "Unknown".
  return index < std::size(kNames) ? kNames[index].name : std::string_view("Unknown");
}

// The two forms cannot collide: a code starts with a two-letter subtag, while the shortest name
// has four letters.
std::optional<SystemLanguage> parseSystemLanguage(std::string_view nameOrCode) {
  if (auto byName = languageByName(nameOrCode)) return byName;
  return languageByCode(nameOrCode);
}

// An empty result means that no variable holds a value, whereas Unknown means that one does but
// names no known language. Callers can use the difference to decide whether to ask another source.
std::optional<SystemLanguage> environmentLanguage(const std::function<const char*(const char*)>& variable) {
  std::string_view value;
  if (const char* list = variable("LANGUAGE")) {
    std::string_view entries(list);
    // Skips empty entries, so ":fr:en" yields "fr". Later entries are not tried when the first
    // non-empty one turns out to be an unknown language.
    while (value.empty() && !entries.empty()) {
      const std::size_t colon = entries.find(':');
      value = entries.substr(0, colon);
      entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // Once a value is found, `variable` is not called again, so the view never has to outlast a
    // further call.
    if (!value.empty()) break;
    if (const char* v = variable(name)) value = v;
  }
  if (value.empty()) return std::nullopt;
  // Tested before the code parser so that "C.UTF-8" is covered as well as plain "C".
  if (value == "C" || value == "POSIX" || value.starts_with("C.")) return Unknown;
  return languageByCode(value).value_or(Unknown);
}

SystemLanguage preferredLocaleLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return Unknown;
  SystemLanguage result = Unknown;
  // SDL ends the array with an entry whose language is null, so a null here means an empty list.
  if (locales[0].language) {
    std::string code = locales[0].language;
    // The country is optional in SDL. It matters for Chinese: "zh" with "TW" becomes "zh_TW" and
    // gives ChineseTraditional.
    if (locales[0].country) code += std::string("_") + locales[0].country;
    result = languageByCode(code).value_or(Unknown);
  }
  // The caller owns the array and releases it with one SDL_free; the strings inside it must not be
  // used afterwards, which is why the code was copied.
  SDL_free(locales);
  return result;
}

}  // namespace quibo

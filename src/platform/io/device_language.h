#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace quibo {

/// The languages the platform can report as the device language. The values are contiguous from the
/// first to `Unknown`, which is always last; `Unknown` stands for a device language that is none of the
/// others (or that the platform could not tell).
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown,
};

/// The English name of a language, as parseSystemLanguage() accepts it ("ChineseTraditional").
std::string_view systemLanguageName(SystemLanguage language);

/// Reads a language given by its English name ("French", "ChineseTraditional") or by a locale code
/// ("fr", "zh-TW", "pt_BR", "zh-Hant", "he_IL.UTF-8"), both case-insensitively. Chinese codes tell the
/// variant by script (Hant, Hans) first, then by region (TW, HK, MO traditional; CN, SG, MY
/// simplified); a bare "zh" is plain Chinese. Legacy and sibling codes map as the platforms send them:
/// "iw" Hebrew, "in" Indonesian, "nb"/"nn"/"no" Norwegian, "sh"/"sr"/"hr"/"bs" SerboCroatian.
/// Returns nothing for a text that is neither a known name nor a well-formed code of a known language.
std::optional<SystemLanguage> parseSystemLanguage(std::string_view nameOrCode);

/// The language of the system's first preferred locale (SDL_GetPreferredLocales; SDL needs no
/// initialisation for it); `Unknown` when the system reports no locale or one of no known language.
SystemLanguage preferredLocaleLanguage();

/// The language that a POSIX environment sets for messages, in the order the C library reads it:
/// the first entry of `LANGUAGE`, then `LC_ALL`, `LC_MESSAGES` and `LANG`; the first variable that is
/// set and not empty decides ("C" and "POSIX" name no language: `Unknown`). Nothing when none is set.
/// `variable` reads one variable (getenv, or a test's table).
std::optional<SystemLanguage> environmentLanguage(const std::function<const char*(const char*)>& variable);

}  // namespace quibo

#pragma once

#include <string_view>

#include "platform/io/device_language.h"

namespace quibo {

/// The code of the language whose column the translation table uses; every language without a
/// column has it.
inline constexpr std::string_view kEnglishCode = "EN";

/// The translation table's two-letter code for a device language. The codes are the table's own,
/// several country-style ("JP" Japanese, "SE" Swedish, "UK" Ukrainian...); Hebrew is "IS"; all three
/// Chinese variants share "CN"; any language not in the table, English included, gets "EN".
std::string_view languageCodeFor(SystemLanguage language);

}  // namespace quibo

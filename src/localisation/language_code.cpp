/*
 * Maps the platform's language enum to the short codes that the translation rows, the greeting
 * lists and JsonData's built-in font list compare as exact text, so a code changed here alone
 * would send its language back to the English texts and greetings.
 */
#include "localisation/language_code.h"

namespace quibo {

std::string_view languageCodeFor(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Arabic: return "AE";
    case SystemLanguage::Catalan: return "CA";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return "CN";
    case SystemLanguage::Danish: return "DK";
    case SystemLanguage::Dutch: return "NL";
    case SystemLanguage::Finnish: return "FI";
    case SystemLanguage::French: return "FR";
    case SystemLanguage::German: return "DE";
    case SystemLanguage::Hebrew: return "IS";
    case SystemLanguage::Indonesian: return "ID";
    case SystemLanguage::Italian: return "IT";
    case SystemLanguage::Japanese: return "JP";
    case SystemLanguage::Korean: return "KR";
    case SystemLanguage::Norwegian: return "NO";
    case SystemLanguage::Portuguese: return "PT";
    case SystemLanguage::Russian: return "RU";
    case SystemLanguage::Spanish: return "ES";
    case SystemLanguage::Swedish: return "SE";
    case SystemLanguage::Thai: return "TH";
    case SystemLanguage::Ukrainian: return "UK";
    case SystemLanguage::Vietnamese: return "VN";
    // Languages without a case, and enumerators added later, land here. No translation row has an
    // "EN" entry, so translatedText then returns the row's fallback.
    default: return kEnglishCode;
  }
}

}  // namespace quibo

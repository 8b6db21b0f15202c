#pragma once

#include <string>
#include <string_view>

namespace quibo {

/// The language of the player-facing texts. All members are static; no instance is needed.
/// The language code is chosen once, from the device language, on the first use of any member.
class JsonData {
 public:
  /// Whether the current language is one for which the menus switch some labels to the built-in
  /// font: exactly the codes "TH", "AE", "KR", "JP", "VN", "RU", "IS", "UK" and "CN".
  static bool getFont();

  /// The text of an English key in the current language. A text that is not a key (compared
  /// exactly: case, blanks, the whole text) comes back unchanged. "Hello" draws anew on every call:
  /// r in [0, 26) from the engine's random generator, the text at r mod N of the language's greeting
  /// list. Never fails.
  static std::string getChipByID(std::string_view keyValue);

  /// Test seam only: chooses the language code again from the current device language, as the
  /// first use does. The game never calls it; the code stays fixed for the whole run.
  static void reselectLanguageForTesting();

 private:
  /// The current language code, two capital letters; "EN" for a device language without a column.
  /// Chosen on first access.
  static std::string& languageCode();
};

}  // namespace quibo

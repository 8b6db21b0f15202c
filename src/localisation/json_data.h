#pragma once

#include <string>
#include <string_view>

namespace quibo {

/// The language of the player-facing texts. All members are static; no instance is needed.
/// The language code is chosen from the device language on the first use of any member in a session
/// (a platform context), and stays for the session.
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

 private:
  /// The current language code, two capital letters; "EN" for a device language without a column.
  /// Chosen on the session's first access.
  static const std::string& languageCode();
};

}  // namespace quibo

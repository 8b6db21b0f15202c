#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quibo::server {

/// A generated display name: the game's word for a player in the language of `languageCode` (the
/// game's two-letter code, "FR" "Joueur 4821"; English "Player" for a code the game has no texts
/// for), or "Quibo" when the client gave no language; then a space and four digits.
std::string generatedDisplayName(std::string_view languageCode);

/// The name a player asked for, NFC-normalised with the spaces at its ends trimmed, when it is 1 to 16
/// characters of letters, digits, spaces and marks of any script with at least one letter or digit;
/// nothing otherwise (control and format characters, symbols, punctuation, text that is not UTF-8).
std::optional<std::string> normalisedDisplayName(std::string_view requested);

}  // namespace quibo::server

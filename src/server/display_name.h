#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quibo::server {

/// A generated display name: "Quibo " and four digits.
std::string generatedDisplayName();

/// The name a player asked for, NFC-normalised with the spaces at its ends trimmed, when it is 1 to 16
/// characters of letters, digits, spaces and marks of any script with at least one letter or digit;
/// nothing otherwise (control and format characters, symbols, punctuation, text that is not UTF-8).
std::optional<std::string> normalisedDisplayName(std::string_view requested);

}  // namespace quibo::server

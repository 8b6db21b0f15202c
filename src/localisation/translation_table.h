#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quibo {

/// The key whose texts are lists of greetings, one picked at random per lookup (see JsonData).
inline constexpr std::string_view kGreetingKey = "Hello";

/// The text of the single-text row `key` for a language code: the row's own text for that code, or
/// the row's fallback text when it has none (always for "EN"). Keys match exactly: ordinal,
/// case-sensitive, the whole text with its blanks. Nothing when `key` is no such row; the greeting
/// row is not one (greetingsFor() gives its lists).
std::optional<std::string_view> translatedText(std::string_view key, std::string_view code);

/// The greetings of a language code in their fixed order; the English list for a code that has no
/// list of its own, "EN" included. Never empty.
std::span<const std::string_view> greetingsFor(std::string_view code);

}  // namespace quibo

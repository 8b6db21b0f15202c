#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quibo {

/// A parsed JSON value. Objects keep their members in document order.
using Json = nlohmann::ordered_json;

/// Parses a whole document; nothing when the text is not valid JSON (trailing text included).
/// Never throws.
std::optional<Json> parseJson(std::string_view text);

/// The member `key` of `value`, or null when `value` is not an object or has no such member.
/// Accepts null, so lookups chain: member(member(doc, "Android"), "Version").
const Json* member(const Json* value, std::string_view key);
inline const Json* member(const Json& value, std::string_view key) { return member(&value, key); }

/// The value as text: a string as it is, a number or a boolean as its JSON spelling ("31", "1.5",
/// "true"); empty for null, an object, an array or no value at all.
std::string textOf(const Json* value);
inline std::string textOf(const Json& value) { return textOf(&value); }

/// The value as a whole number: an integer, a number with no fractional part, or a string of
/// decimal digits with an optional sign (surrounding spaces allowed). Nothing for anything else,
/// or when the number does not fit in 64 bits.
std::optional<std::int64_t> integerOf(const Json* value);
inline std::optional<std::int64_t> integerOf(const Json& value) { return integerOf(&value); }

}  // namespace quibo

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quibo {

namespace json_detail {
struct Node;
struct Tree;
}  // namespace json_detail

struct JsonMember;

/// A value in a parsed JSON document, or no value at all (what a lookup that finds nothing gives);
/// valid while its document lives. Lookups chain: `doc.root().member("Android").member("Version")`.
class JsonValue {
 public:
  /// No value.
  JsonValue() = default;

  /// Whether there is a value here (a JSON null is one).
  explicit operator bool() const { return node_ != nullptr; }
  bool isObject() const;
  bool isArray() const;
  bool isString() const;

  /// The member `key` of an object; no value when this is not an object or has no such member. A key
  /// given twice in the text names its last value, in the place of its first.
  JsonValue member(std::string_view key) const;
  /// The members of an object in document order; empty for anything else.
  std::vector<JsonMember> members() const;
  /// Element `index` of an array; no value when this is not an array or is shorter.
  JsonValue at(std::size_t index) const;
  /// The value as a number (an integer or a real, not a string); nothing for anything else.
  std::optional<double> real() const;
  /// The number of members of an object or elements of an array; 0 for anything else.
  std::size_t size() const;

  /// The value as text: a string as it is, a number or a boolean as its JSON spelling ("31", "1.5",
  /// "true"); empty for null, an object, an array or no value.
  std::string text() const;
  /// The value as a whole number: an integer, a number with no fractional part, or a string of
  /// decimal digits with an optional sign (surrounding spaces allowed). Nothing for anything else,
  /// or when the number does not fit in 64 bits.
  std::optional<std::int64_t> integer() const;

 private:
  friend class JsonDocument;
  JsonValue(const json_detail::Tree* tree, const json_detail::Node* node) : tree_(tree), node_(node) {}
  const json_detail::Tree* tree_ = nullptr;
  const json_detail::Node* node_ = nullptr;
};

struct JsonMember {
  std::string_view key;
  JsonValue value;
};

/// A whole parsed JSON document. Objects keep their members in document order. Parsing takes time in
/// proportion to the text and a member lookup constant time, however many members an object has, and
/// nesting is limited only by memory (nothing recurses).
class JsonDocument {
 public:
  /// Parses a whole text; nothing when it is not valid JSON (trailing text included). Never throws.
  static std::optional<JsonDocument> parse(std::string_view text);
  /// The document's top-level value.
  JsonValue root() const;

  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

 private:
  explicit JsonDocument(std::unique_ptr<json_detail::Tree> tree);
  std::unique_ptr<json_detail::Tree> tree_;
};

}  // namespace quibo

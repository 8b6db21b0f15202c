/*
 * Parses JSON text into flat arrays and reads values back out of them. The parser's events drive a
 * builder that appends nodes, text and entries, linked by 32-bit indices; a last pass then adds
 * the key lookups, and the document takes ownership of the result. A JsonValue is only a pair of
 * pointers into that tree, so it must not outlive the document. The tree sits on the heap, so
 * moving the document leaves its values valid.
 */
#include "platform/io/json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace quibo {

namespace json_detail {

enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

struct Node {
  Kind kind = Kind::Null;
  /// String: offset of its text in Tree::chars. Array, object: its first entry in Tree::entries.
  std::uint32_t first = 0;
  /// String: length of its text. Array, object: its number of entries.
  std::uint32_t count = 0;
  /// Object: its key lookup in Tree::lookups.
  std::uint32_t lookup = 0;
  /// Boolean, integer, unsigned: the value; float: the double's bits.
  std::uint64_t bits = 0;
};

/// An element of an array or a member of an object (with its key, as an offset in Tree::chars).
struct Entry {
  std::uint32_t node = 0;
  std::uint32_t keyFirst = 0;
  std::uint32_t keyLength = 0;
};

// Links are indices because the vectors reallocate while they grow. Once the lookups are filled,
// `chars` must not change, as their keys point into it.
struct Tree {
  std::vector<Node> nodes;
  std::string chars;
  std::vector<Entry> entries;
  /// For each object: its keys (views into `chars`) to the index of their entry.
  std::vector<std::unordered_map<std::string_view, std::uint32_t>> lookups;
  std::uint32_t root = 0;

  std::string_view textAt(std::uint32_t first, std::uint32_t length) const { return std::string_view(chars).substr(first, length); }
};

namespace {

/// Builds a Tree from the parser's events. Containers are entered in the order they start, so every
/// container's entries are placed together when it ends; an explicit stack keeps any depth.
class Builder {
 public:
  explicit Builder(Tree& tree) : tree_(tree) {}

  bool null() { return value(Node{}); }
  bool boolean(bool v) { return value(Node{Kind::Boolean, 0, 0, 0, v ? 1u : 0u}); }
  bool number_integer(std::int64_t v) { return value(Node{Kind::Integer, 0, 0, 0, static_cast<std::uint64_t>(v)}); }
  bool number_unsigned(std::uint64_t v) { return value(Node{Kind::Unsigned, 0, 0, 0, v}); }
  // Only the double is kept, not its spelling, so text() writes 1.50 back as 1.5.
  bool number_float(double v, const std::string&) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return value(Node{Kind::Float, 0, 0, 0, bits});
  }
  bool string(std::string& v) {
    // The offset is taken before the text is appended, so it marks where that text will begin.
    Node node{Kind::String, offset(), static_cast<std::uint32_t>(v.size()), 0, 0};
    tree_.chars += v;
    return value(node);
  }
  bool binary(nlohmann::json::binary_t&) { return false; }  // not in JSON text
  bool start_object(std::size_t) { return open(Kind::Object); }
  bool start_array(std::size_t) { return open(Kind::Array); }
  bool key(std::string& k) {
    Open& o = open_.back();
    // For {"a":1,"b":2,"a":3} the second "a" reuses the first entry, giving a=3, b=2 and a count
    // of 2. The node for 1 stays in the tree, but no entry leads to it.
    if (const auto seen = o.keys.find(k); seen != o.keys.end()) {
      o.replacing = seen->second;  // the later value takes the first one's place
      return true;
    }
    // The entry does not exist yet: its index is the slot place() fills when this key's value
    // arrives.
    o.keys.emplace(k, o.entries.size());
    o.pendingKey = {0, offset(), static_cast<std::uint32_t>(k.size())};
    tree_.chars += k;
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  // Returning false makes sax_parse() fail, so parse() yields nothing instead of throwing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  /// Fills in the key lookups once every text is in place.
  void finish() {
    // This waits for the end of parsing because `chars` may reallocate as it grows, which would
    // leave earlier views dangling.
    for (const Node& node : tree_.nodes) {
      if (node.kind != Kind::Object) continue;
      auto& lookup = tree_.lookups[node.lookup];
      lookup.reserve(node.count);
      for (std::uint32_t i = 0; i < node.count; ++i) {
        const Entry& entry = tree_.entries[node.first + i];
        lookup.emplace(tree_.textAt(entry.keyFirst, entry.keyLength), node.first + i);
      }
    }
  }

 private:
  struct Open {
    std::uint32_t node = 0;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> keys;  // objects: key → its entry
    Entry pendingKey;
    std::optional<std::size_t> replacing;
  };

  std::uint32_t offset() const { return static_cast<std::uint32_t>(tree_.chars.size()); }

  // Stores a node and hangs it in the innermost open container. Returning false at the index limit
  // stops the parser.
  bool value(const Node& node) {
    if (tree_.nodes.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
    tree_.nodes.push_back(node);
    place(static_cast<std::uint32_t>(tree_.nodes.size() - 1));
    return true;
  }

  void place(std::uint32_t index) {
    // With no container open this is the outermost value, hence the root.
    if (open_.empty()) {
      tree_.root = index;
      return;
    }
    Open& o = open_.back();
    if (o.replacing) {
      o.entries[*o.replacing].node = index;
      o.replacing.reset();
      return;
    }
    // In an array pendingKey is blank, so the entry gets an empty key.
    Entry entry = o.pendingKey;
    entry.node = index;
    o.entries.push_back(entry);
    o.pendingKey = {};
  }

  bool open(Kind kind) {
    Node node{kind, 0, 0, 0, 0};
    if (kind == Kind::Object) {
      node.lookup = static_cast<std::uint32_t>(tree_.lookups.size());
      tree_.lookups.emplace_back();
    }
    // The container's own node is placed before its frame is pushed; the other way round it would
    // become an entry of itself. Its range stays empty until close().
    if (!value(node)) return false;
    open_.push_back(Open{static_cast<std::uint32_t>(tree_.nodes.size() - 1), {}, {}, {}, {}});
    return true;
  }

  bool close() {
    Open o = std::move(open_.back());
    open_.pop_back();
    // Inner containers end first, so their entries come first. For [1,[2,3],4] the inner array
    // gets first 0 and count 2, the outer one first 2 and count 3.
    Node& node = tree_.nodes[o.node];
    node.first = static_cast<std::uint32_t>(tree_.entries.size());
    node.count = static_cast<std::uint32_t>(o.entries.size());
    tree_.entries.insert(tree_.entries.end(), o.entries.begin(), o.entries.end());
    return true;
  }

  Tree& tree_;
  std::vector<Open> open_;
};

}  // namespace
}  // namespace json_detail

using json_detail::Kind;

std::optional<JsonDocument> JsonDocument::parse(std::string_view text) {
  // Offsets are 32-bit: a text that could overflow them is refused whole.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  // Decoded text is never longer than its JSON spelling, so the check above also bounds every
  // offset into `chars`.
  auto tree = std::make_unique<json_detail::Tree>();
  json_detail::Builder builder(*tree);
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  builder.finish();
  return JsonDocument(std::move(tree));
}

JsonDocument::JsonDocument(std::unique_ptr<json_detail::Tree> tree) : tree_(std::move(tree)) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// A successful parse has stored at least one node, so the root index is valid.
JsonValue JsonDocument::root() const { return JsonValue(tree_.get(), &tree_->nodes[tree_->root]); }

bool JsonValue::isObject() const { return node_ && node_->kind == Kind::Object; }
bool JsonValue::isArray() const { return node_ && node_->kind == Kind::Array; }
bool JsonValue::isString() const { return node_ && node_->kind == Kind::String; }

// A missing key or a value that is no object gives an empty value. The readers test for a node
// first, so lookups can be chained and checked once at the end.
JsonValue JsonValue::member(std::string_view key) const {
  if (!isObject()) return {};
  const auto& lookup = tree_->lookups[node_->lookup];
  const auto it = lookup.find(key);
  return it == lookup.end() ? JsonValue() : JsonValue(tree_, &tree_->nodes[tree_->entries[it->second].node]);
}

// Members come in the order their keys first appeared. The keys are views into the tree and last
// no longer than the document.
std::vector<JsonMember> JsonValue::members() const {
  std::vector<JsonMember> out;
  if (!isObject()) return out;
  out.reserve(node_->count);
  for (std::uint32_t i = 0; i < node_->count; ++i) {
    const json_detail::Entry& entry = tree_->entries[node_->first + i];
    out.push_back({tree_->textAt(entry.keyFirst, entry.keyLength), JsonValue(tree_, &tree_->nodes[entry.node])});
  }
  return out;
}

JsonValue JsonValue::at(std::size_t index) const {
  if (!isArray() || index >= node_->count) return {};
  return JsonValue(tree_, &tree_->nodes[tree_->entries[node_->first + index].node]);
}

std::size_t JsonValue::size() const { return isObject() || isArray() ? node_->count : 0; }

namespace {
// Reverses the bit copy made in number_float().
double floatOf(const json_detail::Node& node) {
  double d = 0.0;
  std::memcpy(&d, &node.bits, sizeof d);
  return d;
}
}  // namespace

std::string JsonValue::text() const {
  if (!node_) return {};
  switch (node_->kind) {
    case Kind::String: return std::string(tree_->textAt(node_->first, node_->count));
    case Kind::Boolean: return node_->bits ? "true" : "false";
    case Kind::Integer: return std::to_string(static_cast<std::int64_t>(node_->bits));
    case Kind::Unsigned: return std::to_string(node_->bits);
    case Kind::Float: return nlohmann::json(floatOf(*node_)).dump();  // JSON's own spelling: 1.5, 1e+20
    case Kind::Null:
    case Kind::Array:
    case Kind::Object: break;
  }
  return {};
}

// Strings are not converted here, unlike in integer(). Integers beyond 2^53 may be rounded.
std::optional<double> JsonValue::real() const {
  if (!node_) return std::nullopt;
  switch (node_->kind) {
    case Kind::Integer: return static_cast<double>(static_cast<std::int64_t>(node_->bits));
    case Kind::Unsigned: return static_cast<double>(node_->bits);
    case Kind::Float: return floatOf(*node_);
    default: return std::nullopt;
  }
}

// Accepts whole numbers in any spelling that fits: 3.0 gives 3 and " +42 " gives 42, while 3.5,
// "4x" and "" give nothing.
std::optional<std::int64_t> JsonValue::integer() const {
  if (!node_) return std::nullopt;
  switch (node_->kind) {
    case Kind::Integer: return static_cast<std::int64_t>(node_->bits);
    case Kind::Unsigned:
      // The parser reports integers without a minus sign as unsigned, so ordinary positive numbers
      // come this way. 9223372036854775808 is one too large and gives nothing.
      if (node_->bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(node_->bits);
    case Kind::Float: {
      const double d = floatOf(*node_);
      // 2^63 is exactly representable; anything at or above it does not fit.
      if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
      return static_cast<std::int64_t>(d);
    }
    case Kind::String: break;
    default: return std::nullopt;
  }
  std::string_view text = tree_->textAt(node_->first, node_->count);
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a '-' but not a '+'; one sign at most.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  std::int64_t result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  // An empty or overflowing text sets the error; the end check refuses leftovers, as in "12abc".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return result;
}

}  // namespace quibo

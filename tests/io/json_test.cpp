/*
 * These tests feed literal JSON to the parser and check what comes back through the value handle,
 * from rejected text to order, lookup and conversion. Parsing gives a document that may be absent;
 * its root is a handle whose lookups can be chained, as a lookup that finds nothing gives another
 * handle that tests false. The handles depend on their document staying alive, so tests either
 * hold the document themselves or let a shared helper keep it. The conversion tests run tables of
 * input and expected result.
 */
#include "platform/io/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quibo {
namespace {

// The text must parse, as the result is dereferenced without a check; malformed input is tested on
// JsonDocument::parse directly.
JsonValue parsed(std::string_view text) {
  // Each test's documents live for the whole test binary, so the values stay valid.
  static std::vector<JsonDocument> kept;
  kept.push_back(*JsonDocument::parse(text));
  return kept.back().root();
}

TEST(Json, UnparsableTextGivesNothing) {
  for (const char* text : {"", "{", "{\"a\":1} x", "[1,]", "\xff\xfe", "{'a':1}", "{\"a\"}", "[1 2]"}) {
    EXPECT_FALSE(JsonDocument::parse(text)) << text;
  }
  // Depth alone is no reason to refuse: the unclosed brackets fail, yet the same 200000 levels
  // parse once closed. A parser that used a stack frame per level could run out of stack here. The
  // outermost array holds one element, the next array, hence size 1.
  const std::string deep(200000, '[');
  EXPECT_FALSE(JsonDocument::parse(deep));
  const auto nested = JsonDocument::parse(deep + std::string(200000, ']'));
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->root().size(), 1u);
}

TEST(Json, MembersKeepDocumentOrderAndALaterDuplicateTakesTheFirstPlace) {
  // The second "zeta" replaces the value B with M but stays at index 0, so the listing is zeta,
  // alpha, mid, and lookup by key agrees with it.
  const auto doc = JsonDocument::parse(R"({"zeta":{"TYP":"B"},"alpha":{"TYP":"E"},"mid":{"TYP":"_"},"zeta":{"TYP":"M"}})");
  ASSERT_TRUE(doc);
  std::vector<std::string> keys, kinds;
  for (const JsonMember& m : doc->root().members()) {
    keys.emplace_back(m.key);
    kinds.push_back(m.value.member("TYP").text());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(kinds, (std::vector<std::string>{"M", "E", "_"}));
  EXPECT_EQ(doc->root().member("alpha").member("TYP").text(), "E");
  EXPECT_EQ(doc->root().member("zeta").member("TYP").text(), "M");
}

TEST(Json, ManyMembersKeepTheirOrderAndEachIsFound) {
  std::string text = "{";
  // Keys count down while values count up, so a container sorted by key would give a different
  // order. The key k12345 is written when i is 37654, which is 49999 - 12345.
  for (int i = 0; i < 50000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(49999 - i) + "\":" + std::to_string(i);
  text += "}";
  const auto doc = JsonDocument::parse(text);
  ASSERT_TRUE(doc);
  const auto members = doc->root().members();
  ASSERT_EQ(members.size(), 50000u);
  EXPECT_EQ(members.front().key, "k49999");
  EXPECT_EQ(members.back().key, "k0");
  EXPECT_EQ(doc->root().member("k12345").integer(), 49999 - 12345);
}

TEST(Json, MemberLookupToleratesWrongShapes) {
  const JsonValue doc = parsed(R"({"Android":{"Version":"1.0"},"list":[1],"n":3,"nothing":null})");
  EXPECT_FALSE(doc.member("missing"));
  EXPECT_FALSE(doc.member("missing").member("Version"));
  EXPECT_EQ(doc.member("list").size(), 1u);
  EXPECT_TRUE(doc.member("list").isArray());
  // An array element can't be reached by its index written as a key.
  EXPECT_FALSE(doc.member("list").member("0"));
  EXPECT_FALSE(doc.member("n").member("x"));
  EXPECT_TRUE(doc.member("nothing"));  // a null is a value
  EXPECT_FALSE(parsed("[1,2]").member("Android"));
  EXPECT_TRUE(parsed("[1,2]").members().empty());
}

TEST(Json, TextOfEachKindOfValue) {
  const struct {
    const char* json;
    const char* text;
  } cases[] = {
      {R"("1.10 ")", "1.10 "}, {"31", "31"},  {"1.5", "1.5"}, {"true", "true"},
      {"null", ""},            {"{}", ""},    {"[1]", ""},    {R"("💖")", "💖"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.json).text(), c.text) << c.json;
  EXPECT_EQ(JsonValue().text(), "");
}

TEST(Json, IntegerFromNumbersAndDecimalStrings) {
  // A number counts as an integer when its value is whole and fits 64 bits, so 31.0 gives 31 while
  // 30.5 and 1e300 give nothing. Strings may have outer spaces, one sign and leading zeros (" 07 "
  // is 7), but no fraction, inner space or hex prefix. 9223372036854775808 is one above the
  // largest value and is refused, not clamped.
  const struct {
    const char* json;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"30", 30},
      {"-4", -4},
      {"31.0", 31},
      {R"("31")", 31},
      {R"(" 07 ")", 7},
      {R"("+5")", 5},
      {R"("-12")", -12},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"1e300", std::nullopt},
      {"30.5", std::nullopt},
      {R"("30.5")", std::nullopt},
      {R"("3 1")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("+-5")", std::nullopt},
      {R"("0x1F")", std::nullopt},
      {R"("99999999999999999999")", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[31]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.json).integer(), c.value) << c.json;
  EXPECT_EQ(JsonValue().integer(), std::nullopt);
}

}  // namespace
}  // namespace quibo

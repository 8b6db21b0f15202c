#include "platform/io/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quibo {
namespace {

TEST(Json, UnparsableTextGivesNothing) {
  for (const char* text : {"", "{", "{\"a\":1} x", "[1,]", "\xff\xfe", "{'a':1}"}) {
    EXPECT_FALSE(parseJson(text)) << text;
  }
  const std::string deep(200000, '[');
  EXPECT_FALSE(parseJson(deep));
  EXPECT_TRUE(parseJson(deep + std::string(200000, ']')));
}

TEST(Json, MembersKeepDocumentOrder) {
  const auto doc = parseJson(R"({"zeta":{"TYP":"B"},"alpha":{"TYP":"E"},"mid":{"TYP":"_"}})");
  ASSERT_TRUE(doc);
  std::vector<std::string> keys;
  for (const auto& [key, value] : doc->items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(textOf(member(member(*doc, "alpha"), "TYP")), "E");
}

TEST(Json, MemberLookupToleratesWrongShapes) {
  const auto doc = parseJson(R"({"Android":{"Version":"1.0"},"list":[1],"n":3})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(member(*doc, "missing"), nullptr);
  EXPECT_EQ(member(member(*doc, "missing"), "Version"), nullptr);
  EXPECT_EQ(member(*doc, "list")->size(), 1u);
  EXPECT_EQ(member(member(*doc, "list"), "0"), nullptr);
  EXPECT_EQ(member(member(*doc, "n"), "x"), nullptr);
  EXPECT_EQ(member(*parseJson("[1,2]"), "Android"), nullptr);
}

TEST(Json, TextOfEachKindOfValue) {
  const struct {
    const char* json;
    const char* text;
  } cases[] = {
      {R"("1.10 ")", "1.10 "}, {"31", "31"},  {"1.5", "1.5"}, {"true", "true"},
      {"null", ""},            {"{}", ""},    {"[1]", ""},    {R"("💖")", "💖"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(*parseJson(c.json)), c.text) << c.json;
  EXPECT_EQ(textOf(nullptr), "");
}

TEST(Json, IntegerFromNumbersAndDecimalStrings) {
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
  for (const auto& c : cases) EXPECT_EQ(integerOf(*parseJson(c.json)), c.value) << c.json;
  EXPECT_EQ(integerOf(nullptr), std::nullopt);
}

}  // namespace
}  // namespace quibo

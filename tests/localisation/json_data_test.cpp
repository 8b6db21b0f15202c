/*
 * These tests check which translation column, font choice and greeting the game uses for each
 * device language. A fixture installs a recording platform that reports a chosen language, and the
 * static JsonData calls then answer according to it, so the language must be set before the
 * lookup. Expected values come partly from a table here, partly from literal texts and partly from
 * the translation table itself. Greetings also depend on the platform's random generator, which
 * tests script or seed so that each pick can be predicted.
 */
#include "localisation/json_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recording_platform.h"
#include "localisation/language_code.h"
#include "localisation/translation_table.h"
#include "platform/engine/random.h"
#include "platform/io/device_language.h"
#include "platform/platform_context.h"

namespace quibo {
namespace {

using enum SystemLanguage;

// Expected column code and font answer for one device language. Several languages may share a
// code, as the three Chinese ones do.
struct Column {
  SystemLanguage language;
  std::string_view code;
  bool builtInFont;
};

// Every device language that has a column of its own.
constexpr Column kColumns[] = {
    {Arabic, "AE", true},
    {Catalan, "CA", false},
    {Chinese, "CN", true},
    {ChineseSimplified, "CN", true},
    {ChineseTraditional, "CN", true},
    {Danish, "DK", false},
    {Dutch, "NL", false},
    {Finnish, "FI", false},
    {French, "FR", false},
    {German, "DE", false},
    {Hebrew, "IS", true},
    {Indonesian, "ID", false},
    {Italian, "IT", false},
    {Japanese, "JP", true},
    {Korean, "KR", true},
    {Norwegian, "NO", false},
    {Portuguese, "PT", false},
    {Russian, "RU", true},
    {Spanish, "ES", false},
    {Swedish, "SE", false},
    {Thai, "TH", true},
    {Ukrainian, "UK", true},
    {Vietnamese, "VN", true},
};

class JsonDataTest : public ::testing::Test {
 protected:
  /// A fresh session on a device in `language`.
  void useDeviceLanguage(SystemLanguage language) {
    // The old session is dropped before the new one is made. With the second assignment alone, the
    // new platform would be built while the old one was still alive, since the right side is
    // evaluated first.
    recording = {};
    recording = makeRecordingPlatform({.language = language});
  }
  RecordingPlatform recording = makeRecordingPlatform();
};

TEST_F(JsonDataTest, DeviceLanguageChoosesCodeAndFont) {
  // Walks the enumeration by number, so it relies on the values being contiguous from 0 and on
  // Unknown being the last. A language added after Unknown would not be covered.
  for (int i = 0; i <= static_cast<int>(Unknown); ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    SCOPED_TRACE(std::string(systemLanguageName(language)));
    // A language without a row in kColumns is expected to use the English code and no built-in
    // font; a matching row replaces this default.
    Column expected{language, kEnglishCode, false};  // English, Turkish, Polish, Icelandic, Unknown...
    for (const Column& column : kColumns) {
      if (column.language == language) expected = column;
    }
    EXPECT_EQ(languageCodeFor(language), expected.code);
    useDeviceLanguage(language);
    EXPECT_EQ(JsonData::getFont(), expected.builtInFont);
    // The right side is an optional, and an empty one equals no text, so this also fails if the
    // column has no entry for the key.
    EXPECT_EQ(JsonData::getChipByID("Loading..."), translatedText("Loading...", expected.code));
  }
}

TEST_F(JsonDataTest, DeviceLanguageSelectsItsTexts) {
  // The texts are written out here, so a wrong entry in the translation table shows up, which
  // comparing against translatedText can't reveal.
  const struct {
    SystemLanguage language;
    std::string_view loading;
  } cases[] = {
      {ChineseTraditional, "载入中..."},  // the simplified-Chinese column
      {Danish, "Indlæser..."},           {Hebrew, "טעינה..."},   {English, "Loading..."},
      {Turkish, "Loading..."},           {Polish, "Loading..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(systemLanguageName(c.language)));
    useDeviceLanguage(c.language);
    EXPECT_EQ(JsonData::getChipByID("Loading..."), c.loading);
  }
}

TEST_F(JsonDataTest, TextsThatAreNoKeyComeBackUnchanged) {
  // Near misses of real keys: matching is exact in letter case, spaces and punctuation. "Score:"
  // is no key because the key "Score: " ends in a space.
  const std::string_view notKeys[] = {"loading...", "LOADING...", "Score:", " Score: ",  "health",
                                      "Hello ",     "hello",      "",       "Hey guy !", "Quibo"};
  for (SystemLanguage language : {English, French, Japanese}) {
    useDeviceLanguage(language);
    for (std::string_view text : notKeys) {
      EXPECT_EQ(JsonData::getChipByID(text), text) << systemLanguageName(language);
    }
  }
}

TEST_F(JsonDataTest, SingleTextRows) {
  // English goes through the table too and is not simply the key: "Health" becomes "+1 Health".
  // Trailing spaces belong to each text, so the Russian score label ends without the space that
  // its key has.
  const struct {
    SystemLanguage language;
    std::string_view key;
    std::string_view text;
  } cases[] = {
      {English, "Health", "+1 Health"},
      {Japanese, "Health", "体力+1"},
      {French, "Health", "+1 Santé"},
      {English, "Score: ", "Score: "},
      {Russian, "MY SCORE: ", "МОЯ ОЦЕНКА:"},
      {French, "Hey guy", "Salut mec ! Essayez gratuitement Quibo sur: iOS: ... Android: ..."},
      {Korean, "Hey guy", "안녕! Quibo를 무료로 사용해보십시오 : iOS : ... Android : ..."},
      {English, "Hey guy", "Hey guy ! Try Quibo free at: iOS: ... Android: ..."},
  };
  for (const auto& c : cases) {
    useDeviceLanguage(c.language);
    EXPECT_EQ(JsonData::getChipByID(c.key), c.text) << systemLanguageName(c.language) << " " << c.key;
  }
}

TEST_F(JsonDataTest, EveryHealthTextHoldsPlusOne) {
  // English and each distinct code in kColumns.
  for (std::string_view code : {"EN", "AE", "CA", "CN", "DE", "DK", "ES", "FI", "FR", "ID", "IS",
                                "IT", "JP", "KR", "NL", "NO", "PT", "RU", "SE", "TH", "UK", "VN"}) {
    const std::optional<std::string_view> health = translatedText("Health", code);
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(health.has_value());
    EXPECT_NE(health->find("+1"), std::string_view::npos) << code << ": " << *health;
  }
}

TEST_F(JsonDataTest, HelloTakesTheDrawModuloTheList) {
  useDeviceLanguage(French);
  // The French list has six entries, so 6 wraps to entry 0 and 25 to entry 1 (25 = 4 × 6 + 1),
  // repeating the first two greetings.
  platform().random().script({0, 1, 2, 3, 4, 5, 6, 25});
  std::vector<std::string> texts;
  for (int i = 0; i < 8; ++i) texts.push_back(JsonData::getChipByID("Hello"));
  EXPECT_EQ(texts, (std::vector<std::string>{"Comment allez-vous?", "Bonjour", "Bonne journée!",
                                             "S'il vous plaît", "Content de vous voir", "Bienvenue",
                                             "Comment allez-vous?", "Bonjour"}));
}

TEST_F(JsonDataTest, HelloFallsBackToTheEnglishList) {
  useDeviceLanguage(Dutch);
  // Dutch has texts of its own but no greetings. The draws 8 and 19 give the same greeting, as
  // they do modulo a list of 11, while 10 and 0 pick other entries.
  platform().random().script({8, 19, 10, 0});
  EXPECT_EQ(JsonData::getChipByID("Hello"), "How are you? ");
  EXPECT_EQ(JsonData::getChipByID("Hello"), "How are you? ");
  EXPECT_EQ(JsonData::getChipByID("Hello"), "Have a nice day!");
  EXPECT_EQ(JsonData::getChipByID("Hello"), "Are you ready?");
}

// Each "Hello" takes exactly one draw in [0, 26) from the engine's generator; no other row draws.
TEST_F(JsonDataTest, HelloDrawsAnewFromTheEngineGenerator) {
  useDeviceLanguage(French);
  const auto greetings = greetingsFor("FR");
  // A second generator with the same seed predicts each pick. Both must advance in step: if the
  // "Health" lookup at the end of each round took a draw, or "Hello" took two, the sequences would
  // drift apart and later rounds would fail.
  Random reference;
  reference.seed(2024);
  platform().random().seed(2024);
  for (int i = 0; i < 40; ++i) {
    const auto expected = greetings[static_cast<std::size_t>(reference.range(0, 26) % 6)];
    EXPECT_EQ(JsonData::getChipByID("Hello"), expected) << "lookup " << i;
    EXPECT_EQ(JsonData::getChipByID("Health"), "+1 Santé");
  }
}

}  // namespace
}  // namespace quibo

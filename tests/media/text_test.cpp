#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/recording_platform.h"
#include "localisation/translation_table.h"
#include "media_fixture.h"
#include "platform/media/canvas.h"
#include "platform/media/image.h"
#include "platform/media/internal/font_library.h"
#include "platform/media/internal/label_cache.h"
#include "platform/media/text_layout.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"

namespace quibo {
namespace {

using testing::pixel;

// Columns of the image that hold any ink.
std::vector<bool> inkColumns(const Image& image) {
  std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (pixel(image, x, y).a > 96) ink[static_cast<std::size_t>(x)] = true;
  return ink;
}

// The topmost row with ink in columns [from, to).
int topInk(const Image& image, int from, int to) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = from; x < to; ++x)
      if (pixel(image, x, y).a > 96) return y;
  return image.height();
}

TEST(Text, ArabicShapesIntoJoinedGlyphsRightToLeft) {
  const RecordingPlatform recording = makeRecordingPlatform();
  // "لبن": lam, beh, noon. Joined, the three letters are one unbroken stroke along the baseline;
  // right to left, the tall lam (first in memory) stands at the right end.
  const RenderedText drawn = renderText("لبن", "Arial.ttf", 64, false, LineAlign::Left);
  ASSERT_TRUE(drawn.image);
  EXPECT_TRUE(drawn.missing.empty());
  const std::vector<bool> ink = inkColumns(*drawn.image);
  int first = -1, last = -1;
  for (int x = 0; x < static_cast<int>(ink.size()); ++x)
    if (ink[static_cast<std::size_t>(x)]) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GT(last, first);
  for (int x = first; x <= last; ++x) EXPECT_TRUE(ink[static_cast<std::size_t>(x)]) << "a gap between letters at column " << x;
  const int width = last - first + 1;
  const int rightQuarterTop = topInk(*drawn.image, last - width / 4, last + 1);
  const int leftQuarterTop = topInk(*drawn.image, first, first + width / 4);
  EXPECT_LT(rightQuarterTop + 10, leftQuarterTop) << "the lam should rise at the right";

  // The same letters unshaped (each on its own) are wider than the joined word.
  int isolated = 0;
  for (const char* letter : {"ل", "ب", "ن"}) isolated += renderText(letter, "Arial.ttf", 64, false, LineAlign::Left).image->width();
  EXPECT_LT(drawn.image->width(), isolated);
}

TEST(Text, RunsFollowTheBidiOrderScriptAndFallbackFace) {
  const RecordingPlatform recording = makeRecordingPlatform();
  FontLibrary& library = platform().fonts();
  // An Arabic label followed by a number: the number reads left to right after (left of) the Arabic.
  const LineLayout mixed = layoutLine("نتيجتي: 12", library, "Arial.ttf");
  ASSERT_GE(mixed.runs.size(), 2u);
  EXPECT_EQ(encodeUtf8(mixed.runs.front().characters), "12");
  EXPECT_FALSE(mixed.runs.front().rightToLeft);
  EXPECT_TRUE(mixed.runs.back().rightToLeft);
  EXPECT_EQ(mixed.runs.back().script, "Arab");

  struct Case {
    const char* text;
    const char* script;
    bool rightToLeft;
  };
  for (const Case& c : {Case{"שלום", "Hebr", true}, Case{"สวัสดี", "Thai", false}, Case{"こんにちは", "Hira", false},
                        Case{"안녕하세요", "Hang", false}, Case{"你好", "Hani", false}, Case{"Привет", "Cyrl", false},
                        Case{"Tiếng Việt", "Latn", false}}) {
    const LineLayout layout = layoutLine(c.text, library, "Arial.ttf");
    ASSERT_EQ(layout.runs.size(), 1u) << c.text;
    EXPECT_EQ(layout.runs[0].script, c.script) << c.text;
    EXPECT_EQ(layout.runs[0].rightToLeft, c.rightToLeft) << c.text;
    EXPECT_TRUE(layout.missing.empty()) << c.text;
  }
  // Han characters take the regional forms of the line's language.
  struct Han {
    const char* text;
    const char* region;
  };
  for (const Han& h : {Han{"骑士", "SC"}, Han{"騎士です", "JP"}, Han{"기사 騎士", "KR"}}) {
    const LineLayout layout = layoutLine(h.text, library, "Arial.ttf");
    const auto han = std::find_if(layout.runs.begin(), layout.runs.end(), [](const TextRun& r) { return r.script == "Hani"; });
    ASSERT_NE(han, layout.runs.end()) << h.text;
    EXPECT_NE(han->face->family.find(h.region), std::string::npos) << h.text << " drawn with " << han->face->family;
  }

  // Latin and CJK in one line come from two faces.
  const LineLayout twoFaces = layoutLine("Score 得分", library, "Arial.ttf");
  ASSERT_EQ(twoFaces.runs.size(), 2u);
  EXPECT_NE(twoFaces.runs[0].face, twoFaces.runs[1].face);
}

TEST(Text, EveryTranslatedTextOfTheGameDrawsWithNoMissingGlyph) {
  const RecordingPlatform recording = makeRecordingPlatform();
  const char* keys[] = {"EASY", "NORMAL", "HARD", "STAR", "COMBATANT", "KNIGHT", "SUPERMAN", "MY SCORE: ", "Score: ",
                        "Select Skin", "TAP TO PLAY", "LIVE", "Health", "View Ads", "Hey guy", "Update new version ?", "Loading...", "Offline"};
  const char* codes[] = {"EN", "AE", "CA", "CN", "DE", "DK", "ES", "FI", "FR", "ID", "IS",
                         "IT", "JP", "KR", "NL", "NO", "PT", "RU", "SE", "TH", "UK", "VN"};
  int texts = 0;
  for (const char* code : codes) {
    std::vector<std::string> all;
    for (const char* key : keys)
      if (auto text = translatedText(key, code)) all.emplace_back(*text);
    for (std::string_view greeting : greetingsFor(code)) all.emplace_back(greeting);
    for (const std::string& text : all) {
      const RenderedText drawn = renderText(text, "Arial.ttf", 16, false, LineAlign::Center);
      EXPECT_TRUE(drawn.missing.empty()) << code << ": " << text;
      ++texts;
    }
  }
  EXPECT_GT(texts, 22 * 17);
}

TEST(Text, CharactersNoFontHasAreCountedWhenALabelIsDrawn) {
  testing::HeadlessMedia m;
  GameObject& canvasObject = m.engine.createObject("Canvas");
  canvasObject.addComponent<Canvas>();
  GameObject& label = m.engine.createObject("Label", &canvasObject);
  UiText& text = label.addComponent<UiText>();
  text.text = "A\U0010FFFD\U0010FFFD";  // private use: in no font
  m.frame();
  m.frame();  // unchanged: not drawn anew, not counted again
  EXPECT_EQ(m.engine.stats().missingGlyphs().at(U'\U0010FFFD'), 2);
  EXPECT_EQ(m.engine.stats().missingGlyphs().size(), 1u);
}

// Measuring shapes as drawing does: the same size, whatever script, whatever size each face was
// set to last (one open face serves every size).
TEST(Text, MeasuringGivesTheSizeOfTheDrawnLabelAtEverySize) {
  const RecordingPlatform recording = makeRecordingPlatform();
  const char* texts[] = {"Quibo", "\u0645\u0631\u062D\u0628\u0627 Quibo 12", "\u30B9\u30B3\u30A2: 12", "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35",
                         "Score: 12\n\uC810\uC218"};
  for (const int size : {40, 16, 72, 16}) {
    for (const char* text : texts) {
      for (const bool bold : {false, true}) {
        const TextSize measured = measureText(text, "Arial.ttf", size, bold);
        const RenderedText drawn = renderText(text, "Arial.ttf", size, bold, LineAlign::Center);
        ASSERT_TRUE(drawn.image) << text;
        EXPECT_EQ(measured.width, drawn.image->width()) << text << " at " << size;
        EXPECT_EQ(measured.height, drawn.image->height()) << text << " at " << size;
      }
    }
  }
  const TextSize small = measureText("Quibo", "Arial.ttf", 16, false);
  const TextSize large = measureText("Quibo", "Arial.ttf", 72, false);
  EXPECT_GT(large.width, 3 * small.width);
  EXPECT_EQ(measureText("", "Arial.ttf", 16, false).width, 0);
}

// The label used longest ago goes first once the pixels kept pass the limit; finding one uses it.
TEST(Text, TheLabelCacheDropsTheLeastRecentlyUsedLabelsPastItsLimit) {
  const auto label = [](int megabytes) {
    const int side = 512 * megabytes;  // 512 x 512 x 4 bytes = 1 MiB a step
    return RenderedText{Image::fromRgba("label", side, 512, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * 512 * 4)), {}};
  };
  LabelCache cache;
  cache.keep("a", label(4));
  cache.keep("b", label(3));
  ASSERT_NE(cache.find("a"), nullptr);  // now the most recent
  cache.keep("c", label(2));            // 9 MiB: "b" goes
  EXPECT_NE(cache.find("a"), nullptr);
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_NE(cache.find("c"), nullptr);
  EXPECT_EQ(cache.bytes(), std::size_t{6} << 20);
  cache.keep("huge", label(9));  // larger than the whole cache: not kept, nothing else goes
  EXPECT_EQ(cache.find("huge"), nullptr);
  EXPECT_EQ(cache.bytes(), std::size_t{6} << 20);
}

TEST(Text, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(decodeUtf8("a\xff" "b\xe2\x82"), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(decodeUtf8("\xc0\x80"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(encodeUtf8(decodeUtf8("Tiếng 日本 😀")), "Tiếng 日本 😀");
}

}  // namespace
}  // namespace quibo

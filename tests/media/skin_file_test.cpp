#include "platform/media/skin_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "support/png_bytes.h"

namespace quibo {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(SkinFile, TheHeaderDecidesBeforeAnythingIsDecoded) {
  struct Case {
    std::string bytes;
    PngHeader::Verdict verdict;
  };
  const Case cases[] = {
      {testing::pngClaiming(36, 18), PngHeader::Verdict::Ok},
      {testing::pngClaiming(1024, 1024), PngHeader::Verdict::Ok},
      {testing::pngClaiming(1025, 1), PngHeader::Verdict::TooLarge},
      {testing::pngClaiming(1, 1025), PngHeader::Verdict::TooLarge},
      {testing::pngClaiming(4096, 4096), PngHeader::Verdict::TooLarge},
      {testing::pngClaiming(0, 18), PngHeader::Verdict::TooLarge},
      {testing::pngClaiming(36, 18).substr(0, 20), PngHeader::Verdict::Truncated},
      {"", PngHeader::Verdict::Truncated},
      {"<html></html>", PngHeader::Verdict::NotPng},
  };
  for (const Case& c : cases) EXPECT_EQ(checkSkinHeader(bytesOf(c.bytes)).verdict, c.verdict) << c.bytes.size();
}

TEST(SkinFile, TheDecodeBudgetTakesWhatFitsAndRefusesTheRest) {
  SkinDecodeBudget budget(3u << 20);  // three 512 x 512 sprites' worth of pixels
  const PngHeader large = checkSkinHeader(bytesOf(testing::pngClaiming(1024, 1024)));
  const PngHeader half = checkSkinHeader(bytesOf(testing::pngClaiming(512, 512)));
  const PngHeader bomb = checkSkinHeader(bytesOf(testing::pngClaiming(4096, 4096)));
  EXPECT_FALSE(budget.reserve(large));  // 4 MiB: more than all of it, and nothing taken
  EXPECT_FALSE(budget.reserve(bomb));   // a header that failed is never taken
  EXPECT_TRUE(budget.reserve(half));
  EXPECT_TRUE(budget.reserve(half));
  EXPECT_TRUE(budget.reserve(half));
  EXPECT_FALSE(budget.reserve(half));
  EXPECT_EQ(budget.left(), 0u);
  // The default holds far more than every real skin: the game's own are at most 72 x 72.
  EXPECT_GE(kSkinDecodeBudgetBytes / (72 * 72 * 4), 365u);
}

}  // namespace
}  // namespace quibo

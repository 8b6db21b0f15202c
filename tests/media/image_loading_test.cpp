/*
 * These tests cover the way from an image file to a sprite: checks on the raw PNG bytes, the
 * texture cache, and clipping of sprite regions. The header check judges the first bytes, and the
 * chunk check walks the whole file, both without decoding pixels. The cache turns files into
 * shared images and bad files into placeholders, counting decodes and failures, which is how the
 * tests tell a cached answer from fresh work. Prefetching decodes on a worker, and its results
 * enter the cache when they are delivered on the calling thread.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <vector>

#include "app/recording_platform.h"
#include "media_fixture.h"
#include "platform/io/io_worker.h"
#include "platform/media/internal/image_surface.h"
#include "platform/media/internal/png_chunks.h"
#include "platform/media/png_header.h"
#include "platform/media/sprite.h"
#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

// The first 29 bytes of a PNG: signature, chunk length 13, "IHDR", then width and height with the
// most significant byte first, so 640 is 00 00 02 80. The chunk's checksum is left out, so this is
// enough for the header check but is no decodable image.
std::vector<std::uint8_t> header(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});  // depth, colour type, compression, filter, interlace
  return b;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read straight afterwards.
void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngHeader, VerdictsFromTheFirstBytes) {
  using V = PngHeader::Verdict;
  const auto tiny = header(1, 1);
  auto wrongChunk = header(10, 10);
  // Byte 12 is the "I" of "IHDR", after 8 bytes of signature and 4 of length.
  wrongChunk[12] = 'X';
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    V verdict;
  };
  // The bound applies to each side and includes the bound itself: 4096 passes, while 4097 × 1
  // fails despite its few pixels. A zero side shares the TooLarge verdict. A wrong signature
  // outweighs a short file, so the 10-byte JPEG is NotPng, whereas a correct start that ends early
  // is Truncated. The cut at 20 bytes leaves the width but not the height.
  const Case cases[] = {
      {"a plain PNG", header(640, 480), V::Ok},
      {"at the bound", header(4096, 1), V::Ok},
      {"over the bound", header(4097, 1), V::TooLarge},
      {"100000 x 100000", header(100000, 100000), V::TooLarge},
      {"zero width", header(0, 5), V::TooLarge},
      {"empty", {}, V::Truncated},
      {"signature only", std::vector<std::uint8_t>(tiny.begin(), tiny.begin() + 8), V::Truncated},
      {"cut in the IHDR", std::vector<std::uint8_t>(tiny.begin(), tiny.begin() + 20), V::Truncated},
      {"a JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}, V::NotPng},
      {"text", std::vector<std::uint8_t>(30, 'a'), V::NotPng},
      {"no IHDR first", wrongChunk, V::NotPng},
  };
  for (const Case& c : cases) {
    const PngHeader h = checkPngHeader(c.bytes, 4096);
    EXPECT_EQ(h.verdict, c.verdict) << c.what;
  }
  EXPECT_EQ(checkPngHeader(header(640, 480), 4096).width, 640u);
  EXPECT_EQ(checkPngHeader(header(640, 480), 4096).height, 480u);
}

// The chunk walk's limits, at their edges: what a decoder may spend beside the pixels.
TEST(PngChunks, AncillaryBytesAndIdatAreBoundedByTheDeclaredImage) {
  auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  // Each chunk costs its data and 12 bytes of framing.
  const std::string atTheLimit = testing::pngChunk("iCCP", std::string(kMaxAncillaryPngBytes - 12, 'p'));
  // One byte more data than the case above: with 12 bytes of framing the chunk costs
  // kMaxAncillaryPngBytes + 1.
  const std::string overTheLimit = testing::pngChunk("iCCP", std::string(kMaxAncillaryPngBytes - 11, 'p'));
  const std::string plain = testing::realPng(64, 64);
  struct Case {
    const char* what;
    std::string png;
    bool passes;
  };
  // An IEND chunk has no data and takes exactly 12 bytes, so cutting 12 removes it whole. Cutting
  // 20 also takes 8 bytes from the chunk before it, whose stated length then runs past the end of
  // the file. The 4 × 4 claim needs far fewer than the 4096 bytes of IDAT it carries.
  const Case cases[] = {
      {"a plain image", plain, true},
      {"ancillary chunks at the limit", testing::realPng(64, 64, atTheLimit), true},
      {"one byte over", testing::realPng(64, 64, overTheLimit), false},
      {"a stream as large as the stored pixels", testing::realPng(1024, 1024), true},
      {"IDAT far beyond the declared size",
       testing::pngClaiming(4, 4, testing::pngChunk("IDAT", std::string(4096, 'x')) + testing::pngChunk("IEND", "")), false},
      {"no IDAT", testing::pngClaiming(4, 4, testing::pngChunk("IEND", "")), false},
      {"no IEND", plain.substr(0, plain.size() - 12), false},
      {"a chunk longer than the file", plain.substr(0, plain.size() - 20), false},
  };
  for (const Case& c : cases) EXPECT_EQ(checkPngChunks(bytes(c.png)), c.passes) << c.what;
}

TEST(TextureCache, BadFilesBecomeCountedPlaceholdersAndGoodOnesDecodeOnce) {
  const RecordingPlatform recording = makeRecordingPlatform();
  testing::TempDir dir;
  // A real PNG, made by SDL_image from a 3 × 2 image.
  const auto good = testing::solidImage(3, 2, 10, 200, 30);
  ASSERT_EQ(IMG_SavePNG(surfaceOf(*good).get(), (dir / "good.png").string().c_str()), 0);
  const auto bytes = read(dir / "good.png");
  // The first half starts like a proper PNG, so this is a damaged image, unlike the text file,
  // which lacks the signature.
  write(dir / "truncated.png", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
  write(dir / "text.png", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'});
  // Only the header claims 100000 × 100000 pixels: decoding it would need 40 GB.
  auto huge = header(100000, 100000);
  huge.resize(huge.size() + 64, 0);
  write(dir / "huge.png", huge);

  TextureCache& cache = platform().textures();
  // The cache belongs to the platform, so the counts are compared with their starting values.
  const auto failuresBefore = cache.failureCount();
  const auto decodesBefore = cache.decodeCount();
  for (const char* name : {"truncated.png", "text.png", "huge.png", "absent.png"}) {
    // A failed load still gives a usable sprite: a placeholder 100 pixels wide, not an empty one.
    // A missing file counts as a failure just like an unreadable one, which makes four.
    const Sprite s = Sprite::fromFile(dir / name);
    EXPECT_TRUE(s.isPlaceholder()) << name;
    EXPECT_FALSE(s.empty()) << name;
    EXPECT_EQ(s.rect().width, 100) << name;
  }
  EXPECT_EQ(cache.failureCount() - failuresBefore, 4);

  const Sprite first = Sprite::fromFile(dir / "good.png");
  const Sprite again = Sprite::fromFile(dir / "good.png");
  EXPECT_FALSE(first.isPlaceholder());
  // The two sprites share one image object, so the second load took it from the cache.
  EXPECT_EQ(first.image(), again.image());
  EXPECT_EQ(cache.decodeCount() - decodesBefore, 1);
  EXPECT_EQ(first.name(), "good");
  // Three pixels make 0.03 world units, at 100 pixels to the unit.
  EXPECT_FLOAT_EQ(first.worldSize().x, 0.03f);
  EXPECT_EQ(testing::pixel(*first.image(), 2, 1).g, 200);

  // A file that was missing and has since arrived (downloaded) is read; an unchanged bad one is not.
  std::filesystem::copy_file(dir / "good.png", dir / "absent.png");
  EXPECT_FALSE(Sprite::fromFile(dir / "absent.png").isPlaceholder());
  // Taken after the reload above, so that the next load is measured alone: an unchanged bad file
  // must add no failure.
  const auto failures = cache.failureCount();
  EXPECT_TRUE(Sprite::fromFile(dir / "text.png").isPlaceholder());
  EXPECT_EQ(cache.failureCount(), failures);
}

// Pictures decoded ahead on a worker are the ones load() then returns, decoded once; a file loaded
// before the worker hands its copy over keeps the loaded one; a bad file is kept as its placeholder,
// so that load() does not decode it again on the frame thread, and is tried again once it changes.
TEST(TextureCache, PrefetchedPicturesAreHandedOverReadyAndBadOnesKeptAsPlaceholders) {
  const RecordingPlatform recording = makeRecordingPlatform();
  testing::TempDir dir;
  const auto good = testing::solidImage(3, 2, 10, 200, 30);
  for (const char* name : {"a.png", "b.png", "c.png"})
    ASSERT_EQ(IMG_SavePNG(surfaceOf(*good).get(), (dir / name).string().c_str()), 0);
  write(dir / "bad.png", std::vector<std::uint8_t>{'n', 'o'});

  // A cache of the test's own starts with both counts at zero, so totals can be checked directly.
  // It is declared before the worker and therefore destroyed after it, which matters because the
  // prefetches at the end are not delivered.
  TextureCache cache;
  IoWorker worker(IoWorker::Mode::Thread);
  std::vector<std::pair<std::string, bool>> told;
  // Four paths name three files, and the return value counts the pictures queued, so the repeated
  // a.png is left out. The callback reports each of the three once, during delivery.
  EXPECT_EQ(cache.prefetch({dir / "a.png", dir / "b.png", dir / "bad.png", dir / "a.png"}, worker,
                           [&](const std::filesystem::path& path, bool ok) { told.emplace_back(path.filename(), ok); }),
            3u);
  EXPECT_EQ(cache.prefetching(), 3u);
  worker.drain();
  EXPECT_FALSE(cache.contains(dir / "a.png"));  // not before the frame thread takes them
  // Loaded between the worker's finishing and the delivery, so two copies of b.png compete. The
  // pointer check after delivery shows that the loaded one stays, which matters to sprites already
  // holding it.
  const auto loadedFirst = cache.load(dir / "b.png");
  worker.deliverFinished();
  EXPECT_EQ(cache.prefetching(), 0u);
  EXPECT_EQ(cache.load(dir / "b.png"), loadedFirst);
  // Reported in the order of the request. b.png is reported as a success even though the worker's
  // copy of it was not taken.
  EXPECT_THAT(told, ::testing::ElementsAre(::testing::Pair("a.png", true), ::testing::Pair("b.png", true),
                                           ::testing::Pair("bad.png", false)));
  ASSERT_TRUE(cache.contains(dir / "a.png"));
  EXPECT_TRUE(cache.contains(dir / "bad.png"));
  // One decode for a.png from the worker and one for b.png from load(); the worker's unused copy
  // of b.png is not counted.
  EXPECT_EQ(cache.decodeCount(), 2);
  EXPECT_EQ(cache.failureCount(), 1);
  EXPECT_EQ(testing::pixel(*cache.load(dir / "a.png"), 2, 1).g, 200);
  EXPECT_EQ(cache.decodeCount(), 2);
  EXPECT_TRUE(cache.load(dir / "bad.png")->isPlaceholder());
  EXPECT_EQ(cache.failureCount(), 1);  // not decoded again

  cache.prefetch({dir / "a.png", dir / "c.png", dir / "bad.png"}, worker);  // only what is not cached yet
  // c.png is the one queued: a.png is cached, and bad.png is cached as a placeholder and has not
  // changed on disk.
  EXPECT_EQ(cache.prefetching(), 1u);
  ASSERT_EQ(IMG_SavePNG(surfaceOf(*good).get(), (dir / "bad.png").string().c_str()), 0);  // mended
  // Being in the cache doesn't block a file whose placeholder is out of date, so the rewritten
  // picture is queued again.
  EXPECT_EQ(cache.prefetch({dir / "bad.png"}, worker), 1u);
}

TEST(Sprite, RegionsAreClippedToTheirImage) {
  const auto image = testing::solidImage(10, 10, 0, 0, 0);
  // The region spans x from 6 to 16 and y from -2 to 3. Cut to the 10 × 10 image, that leaves x
  // from 6 to 10 and y from 0 to 3, so both the origin and the size change: (6, 0), 4 wide and 3
  // high.
  const Sprite s(image, PixelRect{6, -2, 10, 5});
  EXPECT_EQ(s.rect(), (PixelRect{6, 0, 4, 3}));
  EXPECT_TRUE(Sprite().empty());
  EXPECT_FLOAT_EQ(Sprite().worldSize().x, 0.0f);
}

}  // namespace
}  // namespace quibo

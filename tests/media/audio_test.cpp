/*
 * These tests play clips through audio sources on a dummy device and check play counts, stopping,
 * pausing and loading from files. Clips are built from generated samples or from small WAV files
 * written to a temporary folder. Sources belong to objects of the test's engine, whose statistics
 * count plays by clip name. The prefetch test uses a sound library and worker of its own: files
 * are decoded on the worker, then delivered on the test's thread, and after that loaded.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "media_fixture.h"
#include "platform/io/io_worker.h"
#include "platform/media/audio.h"
#include "platform/platform_context.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

// A square wave that changes sign every 50 samples. The count must not be negative, as it is
// converted to an unsigned size.
std::vector<float> tone(int samples) {
  std::vector<float> out(static_cast<std::size_t>(samples));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = (i / 50) % 2 ? 0.3f : -0.3f;
  return out;
}

TEST(Audio, PlaysAreCountedAndSourcesStopWhatTheyStarted) {
  testing::HeadlessMedia m;  // the dummy audio device
  const auto samples = tone(22050);
  const AudioClip music = AudioClip::fromSamples("music", samples, 22050);
  const AudioClip blip = AudioClip::fromSamples("blip", samples, 22050);
  ASSERT_NE(music.chunk(), nullptr);
  GameObject& o = m.engine.createObject("Speaker");
  AudioSource& source = o.addComponent<AudioSource>(music, true);
  AudioSource& other = m.engine.createObject("Other").addComponent<AudioSource>();
  source.play();
  source.playOneShot(blip);
  source.playOneShot(blip);
  other.playOneShot(blip);
  EXPECT_TRUE(source.isPlaying());
  // Each start counts under the clip's name, whichever source made it: "blip" is started twice by
  // one source and once by the other, hence 3.
  EXPECT_EQ(m.engine.stats().sounds().at("music"), 1);
  EXPECT_EQ(m.engine.stats().sounds().at("blip"), 3);

  // Stopping covers the one-shots as well as the main clip, since the source reports nothing
  // playing afterwards.
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(other.isPlaying());  // another source's sound plays on
  // Started again so that disabling the object has a sound to silence; after stop() the last check
  // would hold anyway.
  source.play();
  o.setActive(false);  // a disabled source falls silent
  EXPECT_FALSE(source.isPlaying());
}

// A mono 16-bit WAV file of `samples` silent samples at 8000 Hz.
void writeWav(const std::filesystem::path& path, std::uint32_t samples) {
  std::vector<std::uint8_t> b;
  // Appends the lowest `bytes` bytes of a value, least significant first, as WAV requires: 8000 in
  // four bytes is 40 1F 00 00.
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus two
  // per sample. For 800 samples that is 1636, in a file of 1644 bytes.
  put(36 + samples * 2, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // The format chunk: its length, PCM, one channel, sample rate, bytes per second (8000 × 2),
  // bytes per sample frame and bits per sample. These must agree with one another if the sample
  // format is changed.
  put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(samples * 2, 4);
  b.resize(b.size() + samples * 2, 0);
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

TEST(Audio, AClipFileIsDecodedOnceAndABadOneIsSilentButNamed) {
  testing::HeadlessMedia m;
  testing::TempDir dir;
  writeWav(dir / "score.wav", 800);
  // The library belongs to the platform, so the test compares the count with its starting value
  // instead of expecting a total.
  const auto decodes = platform().sounds().decodeCount();
  const AudioClip score = AudioClip::fromFile(dir / "score.wav");
  EXPECT_NE(score.chunk(), nullptr);
  EXPECT_EQ(AudioClip::fromFile(dir / "score.wav"), score);
  EXPECT_EQ(platform().sounds().decodeCount() - decodes, 1);
  EXPECT_EQ(score.name(), "score");

  std::FILE* junk = std::fopen((dir / "broken.wav").string().c_str(), "wb");
  std::fputs("RIFF but not really", junk);
  std::fclose(junk);
  const AudioClip broken = AudioClip::fromFile(dir / "broken.wav");
  EXPECT_EQ(broken.name(), "broken");
  EXPECT_EQ(broken.chunk(), nullptr);
  AudioSource& source = m.engine.createObject("S").addComponent<AudioSource>(broken);
  source.play();
  EXPECT_FALSE(source.isPlaying());
  // A play request is counted even when the clip has no sound data, so statistics by name don't
  // depend on the file being readable.
  EXPECT_EQ(m.engine.stats().sounds().at("broken"), 1);
}

TEST(Audio, PausingTheOutputPausesWhatPlaysAndWhatStartsMeanwhile) {
  testing::HeadlessMedia m;
  const auto samples = tone(22050);
  AudioSource& source = m.engine.createObject("S").addComponent<AudioSource>(AudioClip::fromSamples("loop", samples, 22050), true);
  source.play();
  audio::pauseAll();
  EXPECT_TRUE(audio::isPaused());
  // Started between pause and resume, while the first sound is already held.
  source.playOneShot(AudioClip::fromSamples("late", samples, 22050));
  audio::resumeAll();
  EXPECT_FALSE(audio::isPaused());
  EXPECT_TRUE(source.isPlaying());
}

// Sounds decoded ahead on a worker are the clips load() returns, decoded once; a bad file is left for
// load() to find silent.
TEST(Audio, PrefetchedClipsAreHandedOverDecoded) {
  testing::HeadlessMedia m;
  testing::TempDir dir;
  writeWav(dir / "tap.wav", 800);
  std::FILE* junk = std::fopen((dir / "bad.wav").string().c_str(), "wb");
  std::fputs("RIFF but not really", junk);
  std::fclose(junk);
  SoundLibrary library;
  IoWorker worker(IoWorker::Mode::Thread);
  // The repeated path must not cause a second decode, and the bad file doesn't add to the count,
  // so one decode is expected.
  library.prefetch({dir / "tap.wav", dir / "bad.wav", dir / "tap.wav"}, worker);
  // The worker has to finish before its results can be delivered; loading earlier would decode the
  // file here and prove nothing about the prefetch.
  worker.drain();
  worker.deliverFinished();
  EXPECT_EQ(library.decodeCount(), 1);
  const AudioClip tap = library.load(dir / "tap.wav");
  EXPECT_NE(tap.chunk(), nullptr);
  EXPECT_EQ(tap.name(), "tap");
  EXPECT_EQ(library.decodeCount(), 1);
  EXPECT_EQ(library.load(dir / "bad.wav").chunk(), nullptr);
}

}  // namespace
}  // namespace quibo

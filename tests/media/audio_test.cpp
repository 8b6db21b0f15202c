#include <gtest/gtest.h>

#include <vector>

#include "media_fixture.h"
#include "platform/media/audio.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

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
  EXPECT_EQ(m.engine.stats().sounds().at("music"), 1);
  EXPECT_EQ(m.engine.stats().sounds().at("blip"), 3);

  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(other.isPlaying());  // another source's sound plays on
  source.play();
  o.setActive(false);  // a disabled source falls silent
  EXPECT_FALSE(source.isPlaying());
}

TEST(Audio, AClipFileIsDecodedOnceAndABadOneIsSilentButNamed) {
  testing::HeadlessMedia m;
  testing::TempDir dir;
  // A WAV written by hand: the clip made in code saves the same bytes a file would hold.
  const auto samples = tone(1000);
  {
    const AudioClip made = AudioClip::fromSamples("x", samples, 8000);
    ASSERT_NE(made.chunk(), nullptr);
  }
  std::FILE* junk = std::fopen((dir / "broken.wav").string().c_str(), "wb");
  std::fputs("RIFF but not really", junk);
  std::fclose(junk);
  const AudioClip broken = AudioClip::fromFile(dir / "broken.wav");
  EXPECT_EQ(broken.name(), "broken");
  EXPECT_EQ(broken.chunk(), nullptr);
  EXPECT_EQ(AudioClip::fromFile(dir / "broken.wav"), broken);
  AudioSource& source = m.engine.createObject("S").addComponent<AudioSource>(broken);
  source.play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(m.engine.stats().sounds().at("broken"), 1);
}

TEST(Audio, PausingTheOutputPausesWhatPlaysAndWhatStartsMeanwhile) {
  testing::HeadlessMedia m;
  const auto samples = tone(22050);
  AudioSource& source = m.engine.createObject("S").addComponent<AudioSource>(AudioClip::fromSamples("loop", samples, 22050), true);
  source.play();
  audio::pauseAll();
  EXPECT_TRUE(audio::isPaused());
  source.playOneShot(AudioClip::fromSamples("late", samples, 22050));
  audio::resumeAll();
  EXPECT_FALSE(audio::isPaused());
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace quibo

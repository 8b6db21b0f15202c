#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/component.h"

struct Mix_Chunk;

namespace quibo {

class IoWorker;

/// A sound, decoded once per session and shared by every source that plays it. Its name (a file's
/// stem, or the name given) is what the engine's stats count under `sounds`. Without an audio device
/// a clip still has its name, and playing it is still counted; it is only silent.
class AudioClip {
 public:
  AudioClip() = default;
  /// A WAV or Ogg file, through the platform's sound library. A file that cannot be read gives a silent clip
  /// of that name.
  static AudioClip fromFile(const std::filesystem::path& path);
  /// Mono samples in [-1, 1] at `sampleRate` Hz, made in code.
  static AudioClip fromSamples(std::string name, std::span<const float> samples, int sampleRate);

  bool empty() const { return !data_; }
  explicit operator bool() const { return !empty(); }
  const std::string& name() const;
  /// The decoded sound, or nullptr when silent.
  Mix_Chunk* chunk() const;
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

  struct Data;

 private:
  friend class SoundLibrary;
  std::shared_ptr<Data> data_;
};

/// The cache of clips read from files, keyed by path (one per platform context).
class SoundLibrary {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
  AudioClip load(const std::filesystem::path& path);
  /// With an audio device, decodes on `worker` each of `paths` not loaded or being decoded, and keeps
  /// the clips as load() would once the worker hands them over; a load() that comes first decodes
  /// the file itself. `worker` must not deliver after the library is gone.
  void prefetch(const std::vector<std::filesystem::path>& paths, IoWorker& worker);
  std::int64_t decodeCount() const { return decodes_; }
  /// The bytes of the decoded samples held.
  std::uint64_t decodedBytes() const;

 private:
  std::map<std::string, AudioClip> clips_;
  std::set<std::string> prefetching_;
  std::int64_t decodes_ = 0;
};

/// Plays clips for its object. play() plays `clip` (looped when `loop` is set) in place of what this
/// source's play() started before; playOneShot() plays a clip once beside whatever plays; stop() stops
/// everything this source started. A source stops when it is disabled or destroyed. Every play is
/// counted in the engine's stats under the clip's name. Sounds pause with the whole audio output
/// (focus loss, backgrounding) and resume with it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClip c, bool looped = false) : clip(std::move(c)), loop(looped) {}
  ~AudioSource() override;

  AudioClip clip;
  bool loop = false;
  /// 0..1.
  float volume = 1.0f;

  void play();
  void playOneShot(const AudioClip& once, float volumeScale = 1.0f);
  void stop();
  /// Whether a sound that this source started is still playing (always false without a device).
  bool isPlaying() const;

  void disabled() override { stop(); }

 private:
  int start(const AudioClip& c, bool looped, float gain);
  struct Voice {
    int channel;
    std::uint64_t ticket;
  };
  int mainChannel_ = -1;
  std::uint64_t mainTicket_ = 0;
  std::vector<Voice> voices_;
};

/// The whole audio output: paused while the game is out of focus or in the background.
namespace audio {
void pauseAll();
void resumeAll();
bool isPaused();
}  // namespace audio

}  // namespace quibo

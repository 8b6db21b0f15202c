/*
 * Decodes sounds into mixer chunks and plays them on the mixer's shared channels. Copies of a clip
 * point to one Data, which is decoded when first needed from its file or from WAV bytes built in
 * memory; SoundLibrary keeps file clips by path and can have a worker decode them ahead.
 * AudioSource::start() takes a channel and stamps it with a new ticket, and a source acts on a
 * channel only while the ticket it remembers still matches. Tickets and the pause flag are per
 * thread, so a source belongs on the thread that started its sounds.
 */
#include "platform/media/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/io/io_worker.h"
#include "platform/media/internal/sdl_objects.h"
#include "platform/media/internal/sdl_runtime.h"
#include "platform/platform_context.h"

namespace quibo {

struct AudioClip::Data {
  std::string name;
  ChunkPtr chunk;
  std::vector<std::uint8_t> wav;  // a clip made in code keeps its bytes to decode once a device opens
  std::filesystem::path file;     // a clip read before the device opened is read when it has
  bool decodeTried = false;
  ~Data() {
    // Chunks live as long as the process's audio device, which is never closed; freeing one that a
    // channel still plays would be unsafe, so a clip stops its channels first.
    if (!chunk || !sdl::audioStarted()) return;
    // An argument of -1 only asks for the number of channels and changes nothing.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_GetChunk(ch) == chunk.get()) Mix_HaltChannel(ch);
  }
};

namespace {
// Which play owns each mixer channel: a source only stops a channel that still plays its sound.
// The audio device is the session's whose thread opened it; other threads' sessions play nothing.
thread_local std::vector<std::uint64_t> channelTickets;
// Raised before use, so real tickets start at 1 and 0 means that no play owns the channel.
thread_local std::uint64_t lastTicket = 0;
thread_local bool outputPaused = false;

// Runs on a worker for prefetch() and on the caller's thread for chunk(). The size is checked
// first, so a missing, empty or over-limit file yields nullptr without being read; a file of
// exactly kMaxFileBytes still passes.
ChunkPtr decodeFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > SoundLibrary::kMaxFileBytes) return nullptr;
  return ChunkPtr(Mix_LoadWAV(path.string().c_str()));
}

ChunkPtr decodeWav(std::span<const std::uint8_t> bytes) {
  if (!sdl::audioStarted() || bytes.empty()) return nullptr;
  // The stream only borrows `bytes`. The 0 passed to the loader leaves closing it to `memory`, so
  // it is not closed twice.
  const RWopsPtr memory(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  return ChunkPtr(memory ? Mix_LoadWAV_RW(memory.get(), 0) : nullptr);
}

// Appends the low `bytes` bytes of `value`, lowest first: 0x1234 with 2 bytes gives 0x34, 0x12.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

// Builds a 44-byte header followed by 16-bit samples, so that sounds made in code go through the
// same mixer decoding as files.
std::vector<std::uint8_t> wavFromSamples(std::span<const float> samples, int sampleRate) {
  std::vector<std::uint8_t> wav;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte preamble: 44 - 8 = 36, plus the samples.
  putLittleEndian(wav, 36 + dataBytes, 4);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLittleEndian(wav, 16, 4);
  putLittleEndian(wav, 1, 2);  // PCM
  putLittleEndian(wav, 1, 2);  // mono
  putLittleEndian(wav, rate, 4);
  // Bytes per second, then bytes per frame: one channel of 2-byte samples makes 2 per frame, so
  // 44100 Hz gives 88200.
  putLittleEndian(wav, rate * 2, 4);
  putLittleEndian(wav, 2, 2);
  putLittleEndian(wav, 16, 2);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  putLittleEndian(wav, dataBytes, 4);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 32767, -1
    // becomes -32767 and 0.5 becomes 16384.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    putLittleEndian(wav, static_cast<std::uint16_t>(v), 2);
  }
  return wav;
}
}  // namespace

AudioClip SoundLibrary::load(const std::filesystem::path& path) {
  const auto it = clips_.find(path.string());
  if (it != clips_.end()) return it->second;
  AudioClip clip;
  clip.data_ = std::make_shared<AudioClip::Data>();
  clip.data_->name = path.stem().string();
  clip.data_->file = path;
  if (clip.chunk()) ++decodes_;
  // Stored even when decoding failed, so an unreadable file stays a silent clip and is not read
  // again at each load().
  clips_[path.string()] = clip;
  return clip;
}

void SoundLibrary::prefetch(const std::vector<std::filesystem::path>& paths, IoWorker& worker) {
  if (!sdl::audioStarted()) return;  // without a device nothing is decoded
  for (const std::filesystem::path& path : paths) {
    const std::string key = path.string();
    // insert() fails for a key already in flight, so a path listed twice is posted once.
    if (clips_.contains(key) || !prefetching_.insert(key).second) continue;
    // Both callbacks share this holder: the worker's job fills it and the completion moves the
    // chunk out.
    auto decoded = std::make_shared<ChunkPtr>();
    worker.post([decoded, path] { return static_cast<bool>(*decoded = decodeFile(path)); },
                [this, decoded, key, path](bool ok) {
                  // Erased before the checks, so that a file that failed can be prefetched again
                  // later.
                  prefetching_.erase(key);
                  // If load() stored the clip meanwhile, that one stays and this chunk is freed
                  // with its holder.
                  if (!ok || clips_.contains(key)) return;
                  AudioClip clip;
                  clip.data_ = std::make_shared<AudioClip::Data>();
                  clip.data_->name = path.stem().string();
                  clip.data_->file = path;
                  clip.data_->chunk = std::move(*decoded);
                  clip.data_->decodeTried = true;
                  ++decodes_;
                  clips_[key] = clip;
                });
  }
}

std::uint64_t SoundLibrary::decodedBytes() const {
  std::uint64_t bytes = 0;
  for (const auto& [path, clip] : clips_)
    if (clip.data_->chunk) bytes += clip.data_->chunk->alen;
  return bytes;
}

AudioClip AudioClip::fromFile(const std::filesystem::path& path) { return platform().sounds().load(path); }

AudioClip AudioClip::fromSamples(std::string name, std::span<const float> samples, int sampleRate) {
  AudioClip clip;
  clip.data_ = std::make_shared<Data>();
  clip.data_->name = std::move(name);
  // With no samples or a rate of 0 or less, the clip keeps its name but has neither bytes nor a
  // file, so chunk() finds nothing to decode and it stays silent.
  if (sampleRate > 0 && !samples.empty()) {
    clip.data_->wav = wavFromSamples(samples, sampleRate);
    clip.chunk();
  }
  return clip;
}

const std::string& AudioClip::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

Mix_Chunk* AudioClip::chunk() const {
  if (!data_) return nullptr;
  // Decoded at most once, and only with a device (the mixer decodes into the device's format).
  if (!data_->chunk && !data_->decodeTried && sdl::audioStarted()) {
    // Set before the attempt, so a failed decode is not repeated at every play.
    data_->decodeTried = true;
    data_->chunk = data_->wav.empty() ? decodeFile(data_->file) : decodeWav(data_->wav);
  }
  return data_->chunk.get();
}

AudioSource::~AudioSource() { stop(); }

// Returns the channel, or -1 when nothing plays. Only on success does lastTicket belong to this
// play, so callers read it straight after and only for a channel of 0 or more.
int AudioSource::start(const AudioClip& c, bool looped, float gain) {
  if (c.empty()) return -1;
  // Counted before the device is looked at, so silent plays count too.
  if (gameObject().isAwake()) engine().stats().soundPlayed(c.name());
  // A sound started in the first frames of a window (a session that begins in a run) waits for the
  // device rather than staying silent.
  if (!sdl::waitForAudio()) return -1;
  Mix_Chunk* chunk = c.chunk();
  if (!chunk) return -1;
  // Takes the first free channel and fails when all are busy; -1 loops means for ever, 0 means
  // once.
  const int channel = Mix_PlayChannel(-1, chunk, looped ? -1 : 0);
  if (channel < 0) return -1;
  const float level = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
  // A channel keeps its volume from one sound to the next, so it is set at each start. The mixer's
  // full volume is 128: a gain of 0.5 gives 64.
  Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
  // pauseAll() reached only the channels of its moment; a sound started since must be held here
  // until resumeAll().
  if (outputPaused) Mix_Pause(channel);
  if (channelTickets.size() <= static_cast<std::size_t>(channel)) channelTickets.resize(static_cast<std::size_t>(channel) + 1, 0);
  channelTickets[static_cast<std::size_t>(channel)] = ++lastTicket;
  return channel;
}

void AudioSource::play() {
  // When the ticket differs, the channel has passed to another play, which must not be cut off.
  if (mainChannel_ >= 0 && channelTickets[static_cast<std::size_t>(mainChannel_)] == mainTicket_) Mix_HaltChannel(mainChannel_);
  mainChannel_ = start(clip, loop, volume);
  mainTicket_ = mainChannel_ >= 0 ? lastTicket : 0;
}

void AudioSource::playOneShot(const AudioClip& once, float volumeScale) {
  // Drops voices that have ended or lost their channel, so the list does not grow with every shot.
  std::erase_if(voices_, [](const Voice& v) { return channelTickets[static_cast<std::size_t>(v.channel)] != v.ticket || !Mix_Playing(v.channel); });
  const int channel = start(once, false, volume * volumeScale);
  if (channel >= 0) voices_.push_back({channel, lastTicket});
}

// Can be called repeatedly, as happens when a source is disabled and then destroyed: the first
// call forgets its channels, so the next finds none to halt.
void AudioSource::stop() {
  if (!sdl::audioStarted()) return;
  auto halt = [](int channel, std::uint64_t ticket) {
    if (channel >= 0 && static_cast<std::size_t>(channel) < channelTickets.size() && channelTickets[static_cast<std::size_t>(channel)] == ticket)
      Mix_HaltChannel(channel);
  };
  halt(mainChannel_, mainTicket_);
  for (const Voice& v : voices_) halt(v.channel, v.ticket);
  mainChannel_ = -1;
  voices_.clear();
}

// The mixer counts a paused channel as playing, so this stays true while the output is paused.
bool AudioSource::isPlaying() const {
  auto live = [](int channel, std::uint64_t ticket) {
    return channel >= 0 && static_cast<std::size_t>(channel) < channelTickets.size() &&
           channelTickets[static_cast<std::size_t>(channel)] == ticket && Mix_Playing(channel);
  };
  if (live(mainChannel_, mainTicket_)) return true;
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return live(v.channel, v.ticket); });
}

namespace audio {
void pauseAll() {
  // Kept even without a device, so that sounds started once one opens begin paused.
  outputPaused = true;
  if (sdl::audioStarted()) Mix_Pause(-1);
}
void resumeAll() {
  outputPaused = false;
  if (sdl::audioStarted()) Mix_Resume(-1);
}
bool isPaused() { return outputPaused; }
}  // namespace audio

}  // namespace quibo

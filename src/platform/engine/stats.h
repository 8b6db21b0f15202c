#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/duration_quantiles.h"

namespace quibo {

/// What a session did, for the report: named counters and maxima, sounds played, glyphs that no font
/// had, the time each frame took and the part of it that was work (the frame without its wait to be
/// shown), and the frames whose work passed a 60 Hz frame.
class Stats {
 public:
  void increment(const std::string& name, std::int64_t by = 1) { counters_[name] += by; }
  void raiseTo(const std::string& name, std::int64_t value) {
    auto [it, inserted] = counters_.try_emplace(name, value);
    if (!inserted) it->second = std::max(it->second, value);
  }
  std::int64_t counter(const std::string& name) const {
    const auto it = counters_.find(name);
    return it == counters_.end() ? 0 : it->second;
  }
  const std::map<std::string, std::int64_t>& counters() const { return counters_; }

  void soundPlayed(const std::string& clip) { ++sounds_[clip]; }
  const std::map<std::string, std::int64_t>& sounds() const { return sounds_; }

  void missingGlyph(char32_t c) { missingGlyphs_[c]++; }
  const std::map<char32_t, std::int64_t>& missingGlyphs() const { return missingGlyphs_; }

  /// Work past this many milliseconds misses a 60 Hz frame: the frame is slow.
  static constexpr float kSlowWorkMs = 16.7f;
  /// How many slow frames are kept by number, the first ones.
  static constexpr std::size_t kSlowFramesKept = 100;
  struct SlowFrame {
    std::uint64_t frame;
    float workMs;
  };

  /// Records frame `frame` (Time::frameCount): its whole time and its work, in milliseconds.
  void frameTook(std::uint64_t frame, float frameMs, float workMs);
  /// The q-quantile (0..1) of the recorded frame times, to within 0.1 %; 0 when none was recorded.
  float frameMsQuantile(double q) const { return frameMs_.quantile(q); }
  float frameMsMax() const { return frameMs_.max(); }
  float workMsQuantile(double q) const { return workMs_.quantile(q); }
  float workMsMax() const { return workMs_.max(); }
  /// The first kSlowFramesKept frames whose work passed kSlowWorkMs, in order.
  const std::vector<SlowFrame>& slowFrames() const { return slowFrames_; }
  /// Every frame whose work passed kSlowWorkMs, also those not kept.
  std::size_t slowFrameCount() const { return slowFrameCount_; }

  /// An interval from the start of one frame to the start of the next past this many milliseconds
  /// keeps one picture on the screen for more than two 60 Hz refreshes: the frame is long.
  static constexpr float kLongIntervalMs = 33.0f;
  struct LongInterval {
    std::uint64_t frame;
    float ms;
  };
  /// Records the interval from the start of frame `frame` to the start of the one after it.
  void frameInterval(std::uint64_t frame, float ms);
  float intervalMsQuantile(double q) const { return intervalMs_.quantile(q); }
  float intervalMsMax() const { return intervalMs_.max(); }
  /// The first kSlowFramesKept frames whose interval passed kLongIntervalMs, in order, and how many did.
  const std::vector<LongInterval>& longIntervals() const { return longIntervals_; }
  std::size_t longIntervalCount() const { return longIntervalCount_; }
  /// A scene loaded at the end of frame `frame`, `atMs` after the process started; the scene's first
  /// frame (the one after it) took `firstFrameMs`, of which `firstFrameWorkMs` was work (-1 until it ran).
  struct SceneLoad {
    std::string scene;
    std::uint64_t frame;
    double atMs;
    float firstFrameMs = -1.0f;
    float firstFrameWorkMs = -1.0f;
  };
  void sceneLoaded(std::string scene, std::uint64_t frame);
  const std::vector<SceneLoad>& sceneLoadTimes() const { return sceneLoads_; }

  /// The lowest contrast ratio of a text against the pixels drawn behind it, in the last frame whose
  /// texts were judged (0: none judged, or contrast is not measured).
  void textContrastMeasured(float lowest) { lowestTextContrast_ = lowest; }
  float lowestTextContrast() const { return lowestTextContrast_; }

 private:
  std::map<std::string, std::int64_t> counters_;
  std::map<std::string, std::int64_t> sounds_;
  std::map<char32_t, std::int64_t> missingGlyphs_;
  // In a fixed amount of memory however long the session.
  DurationQuantiles frameMs_;
  DurationQuantiles workMs_;
  DurationQuantiles intervalMs_;
  std::vector<LongInterval> longIntervals_;
  std::size_t longIntervalCount_ = 0;
  std::vector<SlowFrame> slowFrames_;
  std::size_t slowFrameCount_ = 0;
  std::vector<SceneLoad> sceneLoads_;
  float lowestTextContrast_ = 0.0f;
};

}  // namespace quibo

/*
 * Feeds the session report with frame timings and scene loads. Durations go into quantile
 * recorders, and those past a limit are also counted, with only the first hundred kept by frame
 * number. A scene load is entered without first-frame times, which a later call fills in.
 */
#include "platform/engine/stats.h"

#include <chrono>

namespace quibo {

namespace {
// Taken while the program starts, before main(): the time from start-up that scene loads are told by.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
}  // namespace

void Stats::sceneLoaded(std::string scene, std::uint64_t frame) {
  const double atMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
  sceneLoads_.push_back({std::move(scene), frame, atMs});
}

void Stats::frameTook(std::uint64_t frame, float frameMs, float workMs) {
  frameMs_.record(frameMs);
  workMs_.record(workMs);
  // A load in frame 41 is completed by frame 42. Of several loads in one frame only the last gets
  // the times; the others stay at -1.
  if (!sceneLoads_.empty() && sceneLoads_.back().frame + 1 == frame) {
    sceneLoads_.back().firstFrameMs = frameMs;
    sceneLoads_.back().firstFrameWorkMs = workMs;
  }
  if (workMs <= kSlowWorkMs) return;
  ++slowFrameCount_;
  if (slowFrames_.size() < kSlowFramesKept) slowFrames_.push_back({frame, workMs});
}

void Stats::frameInterval(std::uint64_t frame, float ms) {
  intervalMs_.record(ms);
  if (ms <= kLongIntervalMs) return;
  ++longIntervalCount_;
  if (longIntervals_.size() < kSlowFramesKept) longIntervals_.push_back({frame, ms});
}

}  // namespace quibo

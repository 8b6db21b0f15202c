#include "platform/engine/stats.h"

#include <chrono>
#include <cmath>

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
  frameMs_.push_back(frameMs);
  workMs_.push_back(workMs);
  if (workMs <= kSlowWorkMs) return;
  ++slowFrameCount_;
  if (slowFrames_.size() < kSlowFramesKept) slowFrames_.push_back({frame, workMs});
}

float Stats::quantile(const std::vector<float>& values, double q) {
  if (values.empty()) return 0.0f;
  std::vector<float> sorted = values;
  const auto index = static_cast<std::size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return sorted[index];
}

float Stats::maximum(const std::vector<float>& values) {
  return values.empty() ? 0.0f : *std::max_element(values.begin(), values.end());
}

}  // namespace quibo

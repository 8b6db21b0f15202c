#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quibo {

/// What a session did, for the report: named counters and maxima, sounds played, glyphs that no font
/// had, and the time each frame took.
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

  void frameTook(float milliseconds) { frameMs_.push_back(milliseconds); }
  /// The q-quantile (0..1) of the recorded frame times; 0 when none was recorded.
  float frameMsQuantile(double q) const;
  float frameMsMax() const;

 private:
  std::map<std::string, std::int64_t> counters_;
  std::map<std::string, std::int64_t> sounds_;
  std::map<char32_t, std::int64_t> missingGlyphs_;
  std::vector<float> frameMs_;
};

}  // namespace quibo

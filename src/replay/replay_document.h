#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quibo {

/// One finished run as a replay: what it started from, when its taps and pauses came (in ticks of
/// the run, from 1), what it claims, and a hash of its state every kHashEvery ticks and at its end.
/// Written and read as a versioned JSON document (docs/replay.md).
struct ReplayDocument {
  static constexpr int kVersion = 1;
  static constexpr std::uint64_t kHashEvery = 600;

  struct Hash {
    std::uint64_t tick = 0;
    std::uint64_t value = 0;
  };
  struct Pause {
    std::uint64_t from = 0;  // the first paused tick
    std::uint64_t to = 0;    // the first tick that runs again (0: paused to the end)
  };

  std::string rules;
  std::string build;
  std::string runId;
  bool ticketed = false;
  std::uint64_t runSeed = 0;
  /// The game state store's numbers at the run's start, by name (each exact in a double).
  std::vector<std::pair<std::string, double>> start;
  /// The engine's scaled clock, its time scale and pause as the run's first tick found them.
  double clock = 0.0;
  float timeScale = 1.0f;
  bool paused = false;
  std::vector<std::uint64_t> taps;
  std::vector<Pause> pauses;
  std::int64_t score = 0;
  std::uint64_t ticks = 0;
  std::vector<Hash> hashes;

  std::string toJson() const;
  /// The document, or why not: "malformed" (not JSON, or the wrong shape) or "format" (another
  /// format or version).
  static std::optional<ReplayDocument> parse(std::string_view text, std::string& whyNot);
};

/// A hash as the document writes it: 16 lower-case hex digits.
std::string hashText(std::uint64_t value);

}  // namespace quibo

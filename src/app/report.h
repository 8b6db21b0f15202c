#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quibo {

class Engine;
class PlatformContext;

/// The JSON report written when the program ends: `frames`, `scene`, `playing` (every value of the
/// game state store by its own name), `stats`, and the sections that other parts add.
class Report {
 public:
  using Section = std::function<nlohmann::ordered_json()>;
  /// Adds a top-level member whose value is taken when the report is made.
  void addSection(std::string name, Section section) { sections_.emplace_back(std::move(name), std::move(section)); }
  /// Adds `services` (what the game asked of each platform service and of the device), `hub` (the
  /// service hub's counters and the ads it holds ready) and `http` (every request with its outcome),
  /// read from `platform` when the report is made; and `games` (the games server, the player's id
  /// there, and the replays pending, accepted and rejected).
  void addPlatformSections(PlatformContext& platform);
  nlohmann::ordered_json make(Engine& engine) const;
  /// Writes the report atomically; false when it could not be written.
  bool write(Engine& engine, const std::filesystem::path& path) const;

  static nlohmann::ordered_json playingJson();
  static nlohmann::ordered_json statsJson(Engine& engine);
  static nlohmann::ordered_json servicesJson(PlatformContext& platform);
  static nlohmann::ordered_json gamesJson(PlatformContext& platform);
  static nlohmann::ordered_json hubJson(PlatformContext& platform);
  static nlohmann::ordered_json httpJson(PlatformContext& platform);

 private:
  std::vector<std::pair<std::string, Section>> sections_;
};

}  // namespace quibo

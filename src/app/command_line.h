#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/device_language.h"
#include "platform/services/local_advertising.h"

namespace quibo {

/// What the command line asked for, as typed values. Absent options keep these defaults.
struct CommandLine {
  struct Screenshot {
    std::uint64_t frame = 0;
    std::string path;
  };

  struct WindowSize {
    int width = 0;
    int height = 0;
  };

  bool help = false;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::string contentBase;
  /// Skins copied into the sprite cache, where it lacks them, before the boot (bundled_skins.h).
  std::filesystem::path bundledSkinsDir;
  std::string gamesServer;
  std::optional<SystemLanguage> language;
  std::optional<std::string> translateKey;
  bool headless = false;
  std::optional<std::uint64_t> frames;
  float frameTime = 1.0f / 60.0f;
  std::optional<std::uint64_t> seed;
  std::filesystem::path inputFile;
  std::filesystem::path reportFile;
  std::string scene;
  bool startRun = false;
  bool bot = false;
  bool fullscreen = false;
  bool measureContrast = false;
  /// The window's size; when absent, the saved place or the 540 × 960 default.
  std::optional<WindowSize> windowSize;
  AdsMode ads = AdsMode::House;
  std::vector<Screenshot> screenshots;
  /// Each finished run's replay is written into this folder (and listed in the report).
  std::filesystem::path recordRunsDir;
  /// Check this replay instead of playing: headless, no drawing, as fast as the machine allows.
  std::filesystem::path replayFile;
};

/// Parses argv. On a bad option or value returns nullopt and sets `error` to what is wrong.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The text of --help, made from the same table of options as the parser.
std::string usage();

}  // namespace quibo

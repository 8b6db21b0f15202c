#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quibo {

/// What the command line asked for. Absent options keep these defaults.
struct CommandLine {
  struct Screenshot {
    std::uint64_t frame = 0;
    std::string path;
  };

  bool help = false;
  std::string dataDir;
  std::string assetsDir;
  std::string contentBase;
  std::string language;
  std::string translateKey;
  bool translate = false;
  bool headless = false;
  std::optional<std::uint64_t> frames;
  float frameTime = 1.0f / 60.0f;
  std::optional<std::uint64_t> seed;
  std::string inputFile;
  std::string reportFile;
  std::string scene;
  bool startRun = false;
  bool bot = false;
  bool fullscreen = false;
  std::string ads = "house";
  std::vector<Screenshot> screenshots;
};

/// Parses argv. On a bad option or value returns nullopt and sets `error` to what is wrong.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
std::string usage();

}  // namespace quibo

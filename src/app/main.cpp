/*
 * Parses the arguments and runs exactly one mode, tested in this order: help, translating a key,
 * checking a replay, then a normal session. With --help and a replay both given, for example, only
 * the help is printed. A bad command line or a failed set-up exits with 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/desktop_platform.h"
#include "app/replay_command.h"
#include "app/session.h"
#include "localisation/json_data.h"

int main(int argc, char** argv) {
  std::string error;
  const auto commandLine = quibo::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!commandLine) {
    std::cerr << "quibo: " << error << "\n(quibo --help lists the options)\n";
    return 2;
  }
  if (commandLine->help) {
    std::cout << quibo::usage();
    return 0;
  }
  if (commandLine->translateKey) {
    // Only the device language matters: nothing is kept on disk.
    quibo::DesktopPlatformSettings settings;
    settings.language = commandLine->language;
    settings.headless = true;
    settings.persistent = false;
    // Held in a named variable so that the platform is still alive during the lookup below.
    const auto platform = quibo::makeDesktopPlatform(settings);
    std::cout << quibo::JsonData::getChipByID(*commandLine->translateKey) << "\n";
    return 0;
  }
  if (!commandLine->replayFile.empty()) return quibo::runReplayCommand(*commandLine);
  // The session receives a factory, so the platform is made from whichever command line the
  // session passes to it.
  quibo::Session session(*commandLine, [](const quibo::CommandLine& line) { return quibo::makeDesktopPlatform(line); });
  if (!session.setUp()) return 2;
  return session.run();
}

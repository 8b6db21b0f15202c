/*
 * Checks a recorded run by simulating it again and comparing results. runReplayCommand does the
 * reading, writing and exit codes, while replayReport works on text alone: it parses, compares the
 * rules, simulates, and returns either a JSON report or an error. A non-empty `error` is what
 * tells the caller that no verdict was reached.
 */
#include "app/replay_command.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/io/files.h"
#include "replay/replay_document.h"
#include "replay/rules_identity.h"
#include "simulation/run_simulation.h"

namespace quibo {

namespace {
// A replay is a few kilobytes; a run of an hour with a tap every tick stays far below this.
constexpr std::size_t kLargestReplayFile = 8u * 1024u * 1024u;
}  // namespace

std::string replayReport(const std::string& replayJson, int& exitCode, std::string& error) {
  std::string whyNot;
  const auto replay = ReplayDocument::parse(replayJson, whyNot);
  if (!replay) {
    // The parser's reason "format" singles out a version mismatch; every other reason is reported
    // as malformed.
    error = whyNot == "format" ? "not a replay of this format version (" + std::to_string(ReplayDocument::kVersion) + ")"
                               : "not a replay (malformed)";
    exitCode = 2;
    return {};
  }
  // Checked before simulating, since under different rules a mismatch would say nothing about the
  // replay itself.
  if (replay->rules != rulesIdentity()) {
    error = "recorded by another build's rules (" + replay->rules + "; this build's are " + rulesIdentity() + ")";
    exitCode = 2;
    return {};
  }
  const ReplayVerdict verdict = simulateReplay(*replay);
  nlohmann::ordered_json section = {{"score", verdict.score}, {"ticks", verdict.ticks}, {"hash", verdict.hash},
                                    {"matches", verdict.valid}, {"reason", verdict.reason}};
  // A replay that does not match is still a completed check: the code is 1, `error` stays empty
  // and the report is returned.
  exitCode = verdict.valid ? 0 : 1;
  return nlohmann::ordered_json{{"replay", section}}.dump(2);
}

int runReplayCommand(const CommandLine& commandLine) {
  const std::string name = commandLine.replayFile.string();
  const auto text = readTextFile(commandLine.replayFile, kLargestReplayFile);
  if (!text) {
    std::cerr << "quibo: cannot read the replay " << name << "\n";
    return 2;
  }
  int exitCode = 0;
  std::string error;
  const std::string report = replayReport(*text, exitCode, error);
  // Only failed checks stop here; a mismatch goes on, so its report is written as well.
  if (!error.empty()) {
    std::cerr << "quibo: " << name << ": " << error << "\n";
    return exitCode;
  }
  // A failed write returns 2 in place of the verdict's code, so 0 or 1 means that the report
  // reached its file or, with no file named, was sent to standard output.
  if (!commandLine.reportFile.empty() && !writeFileAtomically(commandLine.reportFile, report + "\n")) {
    std::cerr << "quibo: cannot write the report " << commandLine.reportFile.string() << "\n";
    return 2;
  }
  if (commandLine.reportFile.empty()) std::cout << report << "\n";
  return exitCode;
}

}  // namespace quibo

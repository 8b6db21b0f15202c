#pragma once

#include <string>

#include "app/command_line.h"

namespace quibo {

/// `--replay FILE`: plays the replay again with no drawing and writes the report (`--report`) with
/// its `replay` section: {score, ticks, hash, matches, reason}. Exit code 0 when it matches, 1 when
/// it does not, 2 (with one line on standard error) for a file that is unreadable, malformed, of
/// another format version or of another build's rules.
int runReplayCommand(const CommandLine& commandLine);

/// The replay report of `replayJson` as JSON text, and whether the file could be checked at all
/// (`error` says why not).
std::string replayReport(const std::string& replayJson, int& exitCode, std::string& error);

}  // namespace quibo

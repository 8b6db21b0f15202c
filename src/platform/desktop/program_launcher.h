#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace quibo {

/// Starts desktop helper programs (notifications, image viewer, network settings) from an argument
/// vector: argv[0] is searched on PATH and run directly, never through a shell, with its standard
/// streams on /dev/null, and not waited for. A disabled launcher (headless runs) starts nothing.
/// Every request is recorded either way, so tests can check what would have run.
class ProgramLauncher {
 public:
  explicit ProgramLauncher(bool enabled) : enabled_(enabled) {}
  /// Reaps the children that have ended; the others are left to run on.
  ~ProgramLauncher();
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;

  /// True when the program was started; false when disabled, `argv` is empty, or the program is
  /// missing or cannot be started (quietly: the caller ignores it or tries another).
  bool launch(const std::vector<std::string>& argv);
  bool enabled() const { return enabled_; }
  /// Every launch() request, in order.
  const std::vector<std::vector<std::string>>& requests() const { return requests_; }

 private:
  void reapFinished();

  bool enabled_;
  std::vector<std::vector<std::string>> requests_;
  std::vector<pid_t> children_;
};

}  // namespace quibo

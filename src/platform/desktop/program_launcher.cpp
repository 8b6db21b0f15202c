/*
 * Spawns helper programs without waiting for them and keeps their pids, so that later launches and
 * the destructor can collect those that have ended.
 */
#include "platform/desktop/program_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace quibo {

ProgramLauncher::~ProgramLauncher() { reapFinished(); }

bool ProgramLauncher::launch(const std::vector<std::string>& argv) {
  requests_.push_back(argv);
  reapFinished();
  if (!enabled_ || argv.empty() || argv[0].empty()) return false;

  std::vector<char*> args;
  // The pointers borrow from argv's strings, which outlive the spawn call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp reports a program that is not found or cannot be executed as an error.
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  children_.push_back(pid);
  return true;
}

void ProgramLauncher::reapFinished() {
  // With WNOHANG, waitpid returns 0 for a child still running, which stays listed; a collected pid
  // or an error (-1) drops out.
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace quibo

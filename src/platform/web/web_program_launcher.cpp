// A page cannot start programs: in the browser every launch is recorded and refused.
#include "platform/services/program_launcher.h"

namespace quibo {

ProgramLauncher::~ProgramLauncher() = default;

bool ProgramLauncher::launch(const std::vector<std::string>& argv) {
  requests_.push_back(argv);
  return false;
}

void ProgramLauncher::reapFinished() {}

}  // namespace quibo

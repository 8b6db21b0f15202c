/*
 * Checks that programs are started directly from an argument list, and that a failed or disabled
 * launch just returns false.
 */
#include "platform/desktop/program_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace quibo {
namespace {

using namespace std::chrono_literals;

TEST(ProgramLauncher, RunsTheProgramWithItsArgumentsAndNoShell) {
  testing::TempDir dir;
  ProgramLauncher launcher(true);
  // A shell would split this at the semicolon and run a second touch, creating "injected"; passed
  // as one argument, it is simply an odd file name.
  const auto name = dir / "a; touch injected";
  ASSERT_TRUE(launcher.launch({"touch", name.string()}));
  // The program runs on its own after launch() returns, so its file is polled for, up to 5 s.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!std::filesystem::exists(name) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
}

TEST(ProgramLauncher, MissingProgramsAndDisabledLaunchersStartNothingQuietly) {
  ProgramLauncher enabled(true);
  EXPECT_FALSE(enabled.launch({"quibo-no-such-program-here"}));
  EXPECT_FALSE(enabled.launch({}));
  ProgramLauncher disabled(false);
  EXPECT_FALSE(disabled.launch({"true"}));
  // A disabled launcher still records the request, which lets other tests inspect commands without
  // running them.
  EXPECT_EQ(disabled.requests(), (std::vector<std::vector<std::string>>{{"true"}}));
}

}  // namespace
}  // namespace quibo

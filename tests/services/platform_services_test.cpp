/*
 * Builds the whole desktop service set and checks that it works together, with and without a data
 * directory. Programs are never launched, and the set's own update() drives the services inside
 * it.
 */
#include "platform/services/platform_services.h"

#include <gtest/gtest.h>

#include "platform/desktop/desktop_services.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

TEST(PlatformServices, DesktopSetIsCompleteAndKeepsItsRecordsInTheDataDirectory) {
  testing::TempDir dir;
  DesktopServicesSettings settings;
  settings.dataDir = dir.path();
  settings.launchesPrograms = false;
  PlatformServices services = makeDesktopServices(settings);
  ASSERT_TRUE(services.isComplete());
  services.games->activate(false);
  services.games->signIn();
  services.update(0.016);
  EXPECT_TRUE(services.games->isSignedIn());
  EXPECT_TRUE(std::filesystem::exists(dir / "services.db"));

  PlatformServices incomplete = makeDesktopServices(settings);
  // Dropping a single service is enough to make the set incomplete.
  incomplete.review.reset();
  EXPECT_FALSE(incomplete.isComplete());
}

TEST(PlatformServices, WithoutADataDirectoryTheDesktopSetKeepsNothingOnDisk) {
  testing::TempDir dir;
  const auto cwd = std::filesystem::current_path();
  // Working from an empty folder means that a file written to a relative path would show up there.
  std::filesystem::current_path(dir.path());
  {
    DesktopServicesSettings settings;
    settings.launchesPrograms = false;
    PlatformServices services = makeDesktopServices(settings);
    services.games->activate(false);
    services.games->signIn();
    services.update(0.016);
    services.games->reportScore(3, "board");
    services.update(0.016);
  }
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace quibo

// The installation as a user gets it: `cmake --install` into a fresh prefix, the game started from
// somewhere else with no path option, and the Debian package built from the same rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "packaging/run_program.h"
#include "platform/io/bundled_content.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo::testing {
namespace {

namespace fs = std::filesystem;

/// Files under `root` as paths relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).generic_string());
  return files;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

/// The value of `key=` in a desktop entry, if present.
std::optional<std::string> desktopValue(const fs::path& entry, const std::string& key) {
  std::ifstream in(entry);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return std::nullopt;
}

/// Installs the build into a prefix whose name has a space, as a user's home folder may.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = dir_ / "my games";
    const ProgramRun install = runProgram({QUIBO_CMAKE_COMMAND, "--install", QUIBO_BUILD_DIR, "--prefix", prefix_.string()});
    ASSERT_EQ(install.exitCode, 0) << install.output;
  }

  TempDir dir_;
  fs::path prefix_;
};

TEST_F(Installed, TheGameFindsItsAssetsAndContentUnderThePrefixWithNoOption) {
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path report = dir_ / "report.json";
  const ProgramRun run = runProgram({(prefix_ / "bin/quibo").string(), "--headless", "--frames", "120", "--data-dir",
                                     (dir_ / "data").string(), "--report", report.string()},
                                    elsewhere);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const nlohmann::json result = readJson(report);
  ASSERT_TRUE(result.is_object()) << run.output;
  EXPECT_EQ(result.value("scene", ""), "Boot");
  EXPECT_EQ(result["stats"].value("sceneLoads", 0), 1);
  // Every packaged picture the boot scene drew decoded from the installed assets.
  EXPECT_EQ(result["stats"].value("imagePlaceholders", -1), 0);

  // The content repository is the installed one: it lies beside the assets the game found, so
  // its address also proves where those were (the source tree is the fallback for both).
  const std::string content = fileUrlForDirectory(prefix_ / "share/quibo/content");
  const auto& http = result["http"];
  ASSERT_FALSE(http.empty());
  EXPECT_EQ(http[0].value("url", ""), content + "Update.json");
  for (const auto& request : http) {
    EXPECT_TRUE(request.value("url", "").starts_with(content)) << request.dump();
    EXPECT_EQ(request.value("status", 0), 200) << request.dump();
    EXPECT_EQ(request.value("outcome", ""), "ok") << request.dump();
  }
}

TEST_F(Installed, TheDesktopEntryStartsTheInstalledBinaryWithTheInstalledIcon) {
  const fs::path entry = prefix_ / "share/applications/quibo.desktop";
  ASSERT_TRUE(fs::is_regular_file(entry));
  EXPECT_EQ(desktopValue(entry, "Exec"), "quibo");
  EXPECT_EQ(desktopValue(entry, "Icon"), "quibo");
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/quibo"));
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/icons/hicolor/256x256/apps/quibo.png"));

  if (runProgram({"sh", "-c", "command -v desktop-file-validate"}).exitCode != 0)
    GTEST_SKIP() << "desktop-file-validate (Debian's desktop-file-utils) is not installed";
  const ProgramRun check = runProgram({"desktop-file-validate", entry.string()});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_EQ(check.output, "");  // hints are printed even when the entry is valid
}

/// Package names in a Depends field, without their version bounds.
std::set<std::string> dependencyNames(const std::string& depends) {
  std::set<std::string> names;
  std::istringstream in(depends);
  for (std::string item; std::getline(in, item, ',');) {
    item.erase(0, item.find_first_not_of(' '));
    names.insert(item.substr(0, item.find_first_of(" (")));
  }
  return names;
}

/// The packages that hold a file named `library` in this system's package database.
std::set<std::string> packagesHolding(const std::string& library) {
  std::set<std::string> packages;
  for (const std::string& line : lines(runProgram({"dpkg", "-S", "*/" + library}).output)) {
    const auto colon = line.find(": /");
    if (colon == std::string::npos || line.starts_with("diversion")) continue;
    std::istringstream owners(line.substr(0, colon));
    for (std::string owner; std::getline(owners, owner, ',');) {
      owner.erase(0, owner.find_first_not_of(' '));
      packages.insert(owner.substr(0, owner.find(':')));  // "libc6:amd64" names libc6
    }
  }
  return packages;
}

TEST_F(Installed, TheDebianPackageHoldsTheInstalledTreeAndDependsOnEveryLinkedLibrary) {
  const fs::path out = dir_ / "deb";
  const ProgramRun pack = runProgram({QUIBO_CPACK_COMMAND, "--config", fs::path(QUIBO_BUILD_DIR) / "CPackConfig.cmake",
                                      "-B", out.string()});
  ASSERT_EQ(pack.exitCode, 0) << pack.output;
  const fs::path deb = out / ("quibo_" + std::string(QUIBO_VERSION_NAME) + "_" +
                              lines(runProgram({"dpkg", "--print-architecture"}).output).at(0) + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << pack.output;

  // The same files as `cmake --install`, under /usr.
  std::set<std::string> packaged;
  for (const std::string& line : lines(runProgram({"dpkg-deb", "-c", deb.string()}).output)) {
    if (line.starts_with("d")) continue;
    const std::string path = line.substr(line.find("./usr/"));
    packaged.insert(path.substr(std::string("./usr/").size()));
  }
  EXPECT_EQ(packaged, filesUnder(prefix_));

  EXPECT_EQ(lines(runProgram({"dpkg-deb", "-f", deb.string(), "Package"}).output), std::vector<std::string>{"quibo"});
  EXPECT_EQ(lines(runProgram({"dpkg-deb", "-f", deb.string(), "Version"}).output),
            std::vector<std::string>{QUIBO_VERSION_NAME});
  EXPECT_FALSE(runProgram({"dpkg-deb", "-f", deb.string(), "Maintainer"}).output.empty());

  const std::set<std::string> depends =
      dependencyNames(lines(runProgram({"dpkg-deb", "-f", deb.string(), "Depends"}).output).at(0));
  for (const char* font : {"fonts-noto-core", "fonts-noto-cjk", "fonts-dejavu-core"})
    EXPECT_TRUE(depends.contains(font)) << font;
  // Each library the game links directly comes from a package the .deb depends on.
  int linked = 0;
  for (const std::string& line : lines(runProgram({"readelf", "-d", QUIBO_BINARY}).output)) {
    const auto open = line.find("Shared library: [");
    if (open == std::string::npos) continue;
    const auto start = open + std::string("Shared library: [").size();
    const std::string library = line.substr(start, line.find(']', start) - start);
    // A sanitizer build links the compiler's runtimes, which no release package carries.
    if (QUIBO_SANITIZED && (library.starts_with("libasan") || library.starts_with("libubsan"))) continue;
    const std::set<std::string> owners = packagesHolding(library);
    ++linked;
    EXPECT_TRUE(std::any_of(owners.begin(), owners.end(), [&](const std::string& p) { return depends.contains(p); }))
        << library << " comes from none of the dependencies";
  }
  EXPECT_GE(linked, 10);
}

}  // namespace
}  // namespace quibo::testing

/*
 * Exercises the file helpers against real temporary directories: which names are accepted, how
 * writes replace files, and what reading, listing, deleting and cleaning up do at their edges.
 * Several tests use `listFiles` as the witness that no stray file remains. That works because it
 * also reports names starting with a dot, as temporary files have.
 */
#include "platform/io/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace quibo {
namespace {

namespace fs = std::filesystem;

// The length counts bytes, so 255 passes and 256 fails. The NUL case passes its length, 5, because
// a plain literal would stop at the NUL and become the acceptable name `nul`.
TEST(PlainFileName, AcceptsOnlyNamesThatStayInTheirDirectory) {
  const struct {
    std::string name;
    bool plain;
  } cases[] = {
      {"body_01.png", true},
      {"眼睛.png", true},
      {".hidden", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../prefs.db", false},
      {"a..png", false},
      {"sub/dir.png", false},
      {"/etc/passwd", false},
      {"back\\slash", false},
      {"new\nline", false},
      {std::string("nul\0x", 5), false},
      {"del\x7f", false},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
    // `fileIn` must give a path for exactly the names `isPlainFileName` accepts.
    EXPECT_EQ(fileIn("/data", c.name).has_value(), c.plain) << c.name;
  }
  EXPECT_EQ(fileIn("/data", "a.png"), fs::path("/data/a.png"));
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNothingElse) {
  testing::TempDir dir;
  const auto path = dir / "sprite.png";
  ASSERT_TRUE(writeFileAtomically(path, std::string(10000, 'a')));
  // Much shorter than the 10000 bytes before it, so any remainder of the old content would show in
  // the read.
  ASSERT_TRUE(writeFileAtomically(path, std::string_view("new")));
  EXPECT_EQ(readTextFile(path), "new");
  EXPECT_EQ(listFiles(dir.path()), std::vector<std::string>{"sprite.png"});

  ASSERT_TRUE(writeFileAtomically(dir / "empty.png", std::string_view()));
  EXPECT_TRUE(fileExists(dir / "empty.png"));
  // An empty file reads as a present value of size 0, unlike a failed read, which gives no value.
  EXPECT_EQ(readFile(dir / "empty.png")->size(), 0u);
}

TEST(Files, FailedWriteKeepsTheOldFileAndReportsIt) {
  testing::TempDir dir;
  EXPECT_FALSE(writeFileAtomically(dir / "missing-dir" / "a.png", std::string_view("x")));
  // A directory in the way of the rename: the write fails and leaves no temporary file behind.
  fs::create_directory(dir / "taken");
  std::ofstream(dir / "taken" / "inner") << "keep";
  EXPECT_FALSE(writeFileAtomically(dir / "taken", std::string_view("x")));
  EXPECT_EQ(readTextFile(dir / "taken" / "inner"), "keep");
  // `taken` is a directory and so not listed; any entry here would be a leftover temporary file.
  EXPECT_TRUE(listFiles(dir.path()).empty());
}

TEST(Files, LeftoverTemporaryFilesOfEndedWritersAreRemoved) {
  testing::TempDir dir;
  const pid_t ended = fork();
  // `_exit` keeps the child from running the exit handlers and flushing the output buffers it
  // copied from the test process.
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);  // reaped: no process has this id now
  const std::string own = std::to_string(getpid());
  // Only the first name carries the id of an ended process. `.x.tmp-` has no id and `12ab` is not
  // a number, so both must stay.
  const std::string names[] = {".body_01.png.tmp-" + std::to_string(ended) + "-3",  // a killed writer's
                               ".db.tmp-" + own + "-0",                               // a writer still running
                               "body_01.png", ".hidden", ".x.tmp-", ".x.tmp-12ab-1"};
  for (const std::string& name : names) ASSERT_TRUE(writeFileAtomically(dir / name, std::string_view("x")));
  EXPECT_EQ(removeLeftoverTemporaryFiles(dir.path()), 1);
  EXPECT_EQ(listFiles(dir.path()),
            (std::vector<std::string>{".db.tmp-" + own + "-0", ".hidden", ".x.tmp-", ".x.tmp-12ab-1", "body_01.png"}));
}

TEST(Files, ReadRefusesMissingDirectoriesAndOversizedFiles) {
  testing::TempDir dir;
  std::ofstream(dir / "ten") << "0123456789";
  // The limit is inclusive: ten bytes pass with 10 and fail with 9.
  EXPECT_EQ(readFile(dir / "ten", 10)->size(), 10u);
  EXPECT_FALSE(readFile(dir / "ten", 9));
  EXPECT_FALSE(readFile(dir / "absent"));
  EXPECT_FALSE(readFile(dir.path()));
}

TEST(Files, ExistsDeleteAndListSeeOnlyRegularFiles) {
  testing::TempDir dir;
  std::ofstream(dir / "b.png") << "b";
  std::ofstream(dir / "a.png") << "a";
  fs::create_directory(dir / "c.png");
  // Created as b, then a, so the expected order is by name and not by creation.
  EXPECT_EQ(listFiles(dir.path()), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_FALSE(fileExists(dir / "c.png"));
  EXPECT_TRUE(deleteFile(dir / "a.png"));
  EXPECT_FALSE(fileExists(dir / "a.png"));
  EXPECT_TRUE(deleteFile(dir / "a.png")) << "nothing left to delete counts as deleted";
  EXPECT_TRUE(listFiles(dir / "nowhere").empty());
}

}  // namespace
}  // namespace quibo

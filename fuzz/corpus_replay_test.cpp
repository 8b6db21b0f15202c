// Replays every saved fuzz input through every target, so that an input that once broke a promise
// (and every seed) keeps being checked by the normal test suite, with any compiler.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/io/files.h"

namespace quibo::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;  // also the name of its seed folder in fuzz/corpus/
  void (*run)(Bytes);
};

// Names the case in test output.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

const Target kTargets[] = {
    {"catalogue", catalogue}, {"manifest", manifest}, {"image", image}, {"url", url}, {"input_script", inputScript},
};

const fs::path kCorpus = fs::path(QUIBO_SOURCE_DIR) / "fuzz" / "corpus";

std::vector<std::string> brokenPromises;
void recordBrokenPromise(const char* what) { brokenPromises.emplace_back(what); }

std::vector<fs::path> filesUnder(const fs::path& directory) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(directory, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class CorpusReplay : public testing::TestWithParam<Target> {
 protected:
  void SetUp() override { setFailureHandler(recordBrokenPromise); }
  void TearDown() override { setFailureHandler(nullptr); }
};

TEST_P(CorpusReplay, EverySavedInputKeepsEveryPromise) {
  EXPECT_FALSE(filesUnder(kCorpus / GetParam().name).empty()) << "no seeds for " << GetParam().name;
  const std::vector<fs::path> files = filesUnder(kCorpus);
  ASSERT_FALSE(files.empty()) << kCorpus;
  for (const fs::path& file : files) {
    const std::optional<std::vector<std::uint8_t>> bytes = readFile(file);
    ASSERT_TRUE(bytes) << file;
    brokenPromises.clear();
    GetParam().run(*bytes);
    for (const std::string& what : brokenPromises) ADD_FAILURE() << fs::relative(file, kCorpus) << ": " << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& target) { return std::string(target.param.name); });

}  // namespace
}  // namespace quibo::fuzz

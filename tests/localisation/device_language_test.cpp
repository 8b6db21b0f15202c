/*
 * These tests check how a language is read from a name or locale code, from environment variables,
 * and by the desktop device from the system. The parser and the environment lookup are called
 * directly with tables of cases. The device is tested in child processes, because it reads
 * process-wide environment variables that the case has to change. An absent result and Unknown are
 * different answers throughout: the first means nothing usable was given, the second is a language
 * value in its own right.
 */
#include "platform/io/device_language.h"

#include "platform/desktop/desktop_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <optional>
#include <string_view>

namespace quibo {
namespace {

using enum SystemLanguage;

TEST(ParseSystemLanguage, ReadsNamesAndLocaleCodes) {
  // Names and codes match in any letter case, and an encoding or modifier after the locale is
  // ignored, so "he_IL.UTF-8" is Hebrew. The older codes "iw" and "in" are accepted beside the
  // newer ones. The whole text must fit: a trailing space, a dangling "-" or a three-letter code
  // gives no result. For Chinese, the region picks the script when none is written.
  struct Case {
    std::string_view text;
    std::optional<SystemLanguage> expected;
  };
  const Case cases[] = {
      {"French", French},
      {"chinesetraditional", ChineseTraditional},
      {"ChineseSimplified", ChineseSimplified},
      {"Unknown", Unknown},
      {"fr", French},
      {"FR_fr", French},
      {"pt_BR", Portuguese},
      {"en-US", English},
      {"he_IL.UTF-8", Hebrew},
      {"iw", Hebrew},
      {"in_ID", Indonesian},
      {"nb", Norwegian},
      {"nn-NO", Norwegian},
      {"no", Norwegian},
      {"sr_RS@latin", SerboCroatian},
      {"is", Icelandic},
      {"zh", Chinese},
      {"zh-TW", ChineseTraditional},
      {"zh_HK", ChineseTraditional},
      {"zh-Hant", ChineseTraditional},
      {"zh-CN", ChineseSimplified},
      {"zh_Hans_HK", ChineseSimplified},  // the script decides over the region
      {"zh-Hant-CN", ChineseTraditional},
      {"", std::nullopt},
      {"xx", std::nullopt},
      {"Klingon", std::nullopt},
      {"fra", std::nullopt},
      {"fr-", std::nullopt},
      {"-fr", std::nullopt},
      {"fr FR", std::nullopt},
      {"French ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(parseSystemLanguage(c.text), c.expected);
  }
}

// The desktop device asks the system once, when it is made; each case runs in a fresh process of
// its own ("threadsafe" death tests re-run the test binary for the statement). SDL reads LANG there.
class DeviceLanguageFromPlatform : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // The child exits with 0 when both readings equal `expected`, and the parent checks that code.
  // LANGUAGE is removed first because it would take precedence over LANG. `expected` must not be
  // French: the second reading follows a switch to French, and a device that asked again would
  // then go unnoticed.
  static void expectInFreshProcess(const char* lang, SystemLanguage expected) {
    EXPECT_EXIT(
        {
          ::unsetenv("LANGUAGE");
          ::setenv("LANG", lang, 1);
          const DesktopDevice device(/*launchesPrograms=*/false, std::nullopt);
          const bool first = device.language() == expected;
          ::setenv("LANG", "fr_FR.UTF-8", 1);  // a change while running is not seen
          const bool second = device.language() == expected;
          std::exit(first && second ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "LANG=" << lang;
  }
};

TEST_F(DeviceLanguageFromPlatform, ReadsTheFirstLocaleOnce) {
  expectInFreshProcess("zh_TW.UTF-8", ChineseTraditional);
}

// "C" is a locale that names no language.
TEST_F(DeviceLanguageFromPlatform, NoLocaleIsUnknown) { expectInFreshProcess("C", Unknown); }

TEST(EnvironmentLanguage, TheFirstSetVariableDecidesInTheOrderOfTheCLibrary) {
  using Environment = std::map<std::string, std::string>;
  // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The first one set settles the answer even if
  // it names no known language: LC_ALL=POSIX gives Unknown although LANG says German. Nothing
  // comes back when none is set.
  const struct {
    Environment environment;
    std::optional<SystemLanguage> language;
  } cases[] = {
      {{}, std::nullopt},
      {{{"LANG", "de_DE.UTF-8"}}, German},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, French},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, Japanese},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANGUAGE", "sv:en"}}, Swedish},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ":pt_BR:en"}}, Portuguese},  // the first entry that is there
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, German},  // empty is not set
      {{{"LANG", "C.UTF-8"}}, Unknown},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "POSIX"}}, Unknown},
      {{{"LANG", "xx_YY"}}, Unknown},
  };
  for (const auto& c : cases) {
    // The lookup follows the contract of getenv, with null for an unset variable. The returned
    // pointer refers to the string inside the case's map, which outlives the call.
    const auto language = environmentLanguage([&](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    std::string described;
    for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
    EXPECT_EQ(language, c.language) << described;
  }
}

}  // namespace
}  // namespace quibo

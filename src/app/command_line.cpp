/*
 * Turns the program's arguments into a CommandLine, driven by one table of options that also
 * yields the help text. The parser looks an argument up by name, takes the next argument as its
 * value if the table names one, and hands that to the entry's setter, which checks and stores it.
 * The first argument refused ends the parse with an error text and no CommandLine, so a setter may
 * write before it has checked.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/io/url.h"

namespace quibo {

namespace {

// Succeeds only if the number takes up the whole text: "12" gives 12, while "12x", " 12" and ""
// are refused. With from_chars, a value that does not fit the type is refused too, as is a minus
// sign for an unsigned type.
template <typename Number>
bool parseNumber(const std::string& text, Number& out) {
#if !defined(__cpp_lib_to_chars)
  // A standard library without from_chars for floating point (libc++ before 17): strtod, in the C
  // locale that the program never changes, held to the same rules (no blanks, the whole text).
  if constexpr (std::is_floating_point_v<Number>) {
    // strtod skips leading blanks itself, so they must be refused first; isspace needs the cast
    // because a plain char may be negative.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || errno == ERANGE) return false;
    out = static_cast<Number>(value);
    return true;
  } else
#endif
  {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
  }
}

// Parses into a local first, so the optional stays as it was when the text is refused.
template <typename Number>
bool parseInto(const std::string& text, std::optional<Number>& out) {
  Number n{};
  if (!parseNumber(text, n)) return false;
  out = n;
  return true;
}

bool parseScreenshot(const std::string& text, CommandLine::Screenshot& out) {
  // Splits at the first colon, so the path may hold more of them: "30:a:b.png" is frame 30 and
  // path "a:b.png".
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return false;
  out.path = text.substr(colon + 1);
  // Frame 0 is refused, and so is an empty frame text, as in ":a.png".
  return parseNumber(text.substr(0, colon), out.frame) && out.frame > 0;
}

/// "WIDTHxHEIGHT", each side 200 to 8192 pixels.
bool parseWindowSize(const std::string& text, CommandLine::WindowSize& out) {
  // Only the first x splits: "1000x600" gives 1000 and 600, while "1000x600x2" leaves "600x2" for
  // the height, which parseNumber refuses.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  int width = 0, height = 0;
  if (!parseNumber(text.substr(0, x), width) || !parseNumber(text.substr(x + 1), height)) return false;
  constexpr int kSmallest = 200, kLargest = 8192;
  if (width < kSmallest || height < kSmallest || width > kLargest || height > kLargest) return false;
  out = {width, height};
  return true;
}

/// A non-empty text into `out`.
template <typename Text>
bool nonEmpty(const std::string& value, Text& out) {
  // Stored before the check: a false return makes parseCommandLine drop the whole CommandLine, so
  // the empty value goes no further.
  out = value;
  return !value.empty();
}

/// One option: its name, the name of its value (empty for a flag), its help line, and how its value
/// is checked and stored. A flag's setter is given an empty value.
struct Option {
  std::string_view name;
  std::string_view value;
  std::string_view help;
  // Returns false to refuse the value. A flag's setter returns its own assignment, which is true,
  // so a flag is accepted.
  std::function<bool(CommandLine&, const std::string&)> set;
  /// Said after "bad value for ...", for values whose form is not obvious.
  std::string_view expected = {};
};

// Built on the first call and kept until the program ends, so the pointers findOption returns into
// it stay valid. The order of the entries is the order of the help text.
const std::vector<Option>& options() {
  static const std::vector<Option> table = {
      {"--data-dir", "DIR", "persistent data directory", [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.dataDir); }},
      {"--assets-dir", "DIR", "packaged read-only assets", [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.assetsDir); }},
      {"--content-base", "URL", "base address of the content repository (http, https or file)",
       [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.contentBase); }},
      {"--bundled-skins", "DIR", "skins copied into the sprite cache where it lacks them, before the boot",
       [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.bundledSkinsDir); }},
      {"--games-server", "URL", "the games server (http or https) for sign-in, leaderboards and verified scores",
       [](CommandLine& c, const std::string& v) { return isWebUrl(v) && nonEmpty(v, c.gamesServer); },
       " (an http or https address)"},
      {"--language", "NAME", "device language, by English name (French) or code (fr, zh-TW)",
       [](CommandLine& c, const std::string& v) { return (c.language = parseSystemLanguage(v)).has_value(); },
       " (an English name such as French, or a code such as fr or zh-TW)"},
      {"--translate", "KEY", "print the translated text for the language and exit",
       [](CommandLine& c, const std::string& v) {
         // Any text is accepted as the key, an empty one included.
         c.translateKey = v;
         return true;
       }},
      {"--headless", "", "no window and no audio device; fixed frame time",
       [](CommandLine& c, const std::string&) { return c.headless = true; }},
      {"--frames", "N", "stop after N frames", [](CommandLine& c, const std::string& v) { return parseInto(v, c.frames); }},
      {"--frame-time", "S", "frame duration in headless mode (default 1/60)",
       [](CommandLine& c, const std::string& v) { return parseNumber(v, c.frameTime) && c.frameTime > 0.0f && c.frameTime <= 1.0f; }},
      {"--seed", "N", "seed of the random generator", [](CommandLine& c, const std::string& v) { return parseInto(v, c.seed); }},
      {"--input", "FILE", "scripted input: \"FRAME tap\", \"FRAME click NAME\", \"FRAME key NAME\"",
       [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.inputFile); }},
      {"--bot", "", "an automatic player", [](CommandLine& c, const std::string&) { return c.bot = true; }},
      {"--start-run", "", "skip the boot scene and the menu: start a run at the saved level",
       [](CommandLine& c, const std::string&) { return c.startRun = true; }},
      {"--scene", "NAME", "start at the scene NAME instead of the boot scene",
       [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.scene); }},
      {"--fullscreen", "", "start full screen (F11 toggles)", [](CommandLine& c, const std::string&) { return c.fullscreen = true; }},
      {"--measure-contrast", "", "judge each text against the pixels behind it (the report's stats.layout.lowestTextContrast)",
       [](CommandLine& c, const std::string&) { return c.measureContrast = true; }},
      {"--window-size", "WxH", "the window's size (headless: the picture's) in pixels, 200 to 8192 a side",
       [](CommandLine& c, const std::string& v) {
         CommandLine::WindowSize size;
         if (!parseWindowSize(v, size)) return false;
         c.windowSize = size;
         return true;
       },
       " (expected WIDTHxHEIGHT, 200 to 8192 a side, e.g. 1000x600)"},
      {"--screenshot", "FRAME:PATH", "save a PNG of that frame; may be repeated",
       [](CommandLine& c, const std::string& v) {
         CommandLine::Screenshot s;
         if (!parseScreenshot(v, s)) return false;
         // Appends, so a repeat of the option adds a picture instead of replacing the one before.
         c.screenshots.push_back(s);
         return true;
       }},
      {"--report", "PATH", "write a JSON report when the program ends",
       [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.reportFile); }},
      {"--ads", "MODE", "house (default), off, fail",
       [](CommandLine& c, const std::string& v) {
         const auto mode = parseAdsMode(v);
         // An unknown mode leaves the current one in place, and the return value then refuses it.
         c.ads = mode.value_or(c.ads);
         return mode.has_value();
       }},
      {"--record-runs", "DIR", "write each finished run's replay into DIR",
       [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.recordRunsDir); }},
      {"--replay", "FILE", "play the replay FILE again headless, as fast as possible, and report whether it matches",
       [](CommandLine& c, const std::string& v) { return nonEmpty(v, c.replayFile); }},
      {"--help", "", "this text", [](CommandLine& c, const std::string&) { return c.help = true; }},
  };
  return table;
}

const Option* findOption(std::string_view name) {
  // The short form is an alias known only here, so the help text does not list it.
  if (name == "-h") name = "--help";
  const auto& table = options();
  const auto it = std::find_if(table.begin(), table.end(), [&](const Option& o) { return o.name == name; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

std::string usage() {
  std::string text = "Usage: quibo [options]\n";
  for (const Option& option : options()) {
    std::string left = "  " + std::string(option.name);
    if (!option.value.empty()) left += " " + std::string(option.value);
    // Pads the left part to 26 characters, or by one blank if it is longer. "  --screenshot
    // FRAME:PATH" has 25 and so just fits.
    left.resize(std::max<std::size_t>(left.size() + 1, 26), ' ');
    text += left + std::string(option.help) + "\n";
  }
  return text;
}

// Expects the arguments without the program's name, since each must be an option or the value of
// one. A repeated option runs its setter again, so the later value wins except where the setter
// appends. The error text is written only on failure.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Option* option = findOption(arg);
    if (!option) {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as it stands, even if it begins with dashes, and the increment
      // keeps the loop from reading it as an option.
      value = args[++i];
    }
    if (!option->set(cl, value)) {
      // The expected text brings its own leading blank, so it can follow the closing quote
      // directly.
      error = "bad value for " + arg + ": \"" + value + "\"" + std::string(option->expected);
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace quibo

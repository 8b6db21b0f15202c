#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace quibo {

namespace {

template <typename Number>
bool parseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end && !text.empty();
}

bool parseScreenshot(const std::string& text, CommandLine::Screenshot& out) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return false;
  out.path = text.substr(colon + 1);
  return parseNumber(text.substr(0, colon), out.frame) && out.frame > 0;
}

}  // namespace

std::string usage() {
  return R"(Usage: quibo [options]
  --data-dir DIR          persistent data directory
  --assets-dir DIR        packaged read-only assets
  --content-base URL      base address of the content repository (http, https or file)
  --language NAME         device language, by English name (French) or code (fr, zh-TW)
  --translate KEY         print the translated text for the language and exit
  --headless              no window and no audio device; fixed frame time
  --frames N              stop after N frames
  --frame-time S          frame duration in headless mode (default 1/60)
  --seed N                seed of the random generator
  --input FILE            scripted input: "FRAME tap", "FRAME click NAME", "FRAME key NAME"
  --bot                   an automatic player
  --start-run             skip the boot scene and the menu: start a run at the saved level
  --scene NAME            start at the scene NAME instead of the boot scene
  --fullscreen            start full screen (F11 toggles)
  --screenshot FRAME:PATH save a PNG of that frame; may be repeated
  --report PATH           write a JSON report when the program ends
  --ads MODE              house (default), off, fail
  --help                  this text
)";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  using Setter = std::function<bool(const std::string&)>;
  // Options that take a value, each with the check of its value.
  const std::map<std::string, Setter> valued = {
      {"--data-dir", [&](const std::string& v) { cl.dataDir = v; return !v.empty(); }},
      {"--assets-dir", [&](const std::string& v) { cl.assetsDir = v; return !v.empty(); }},
      {"--content-base", [&](const std::string& v) { cl.contentBase = v; return !v.empty(); }},
      {"--language", [&](const std::string& v) { cl.language = v; return !v.empty(); }},
      {"--translate", [&](const std::string& v) { cl.translateKey = v; cl.translate = true; return true; }},
      {"--frames", [&](const std::string& v) {
         std::uint64_t n = 0;
         if (!parseNumber(v, n)) return false;
         cl.frames = n;
         return true;
       }},
      {"--frame-time", [&](const std::string& v) { return parseNumber(v, cl.frameTime) && cl.frameTime > 0.0f && cl.frameTime <= 1.0f; }},
      {"--seed", [&](const std::string& v) {
         std::uint64_t n = 0;
         if (!parseNumber(v, n)) return false;
         cl.seed = n;
         return true;
       }},
      {"--input", [&](const std::string& v) { cl.inputFile = v; return !v.empty(); }},
      {"--report", [&](const std::string& v) { cl.reportFile = v; return !v.empty(); }},
      {"--scene", [&](const std::string& v) { cl.scene = v; return !v.empty(); }},
      {"--ads", [&](const std::string& v) { cl.ads = v; return v == "house" || v == "off" || v == "fail"; }},
      {"--screenshot", [&](const std::string& v) {
         CommandLine::Screenshot s;
         if (!parseScreenshot(v, s)) return false;
         cl.screenshots.push_back(s);
         return true;
       }},
  };
  const std::map<std::string, bool*> flags = {
      {"--help", &cl.help}, {"-h", &cl.help},         {"--headless", &cl.headless},
      {"--bot", &cl.bot},   {"--start-run", &cl.startRun}, {"--fullscreen", &cl.fullscreen},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (auto f = flags.find(arg); f != flags.end()) {
      *f->second = true;
      continue;
    }
    const auto v = valued.find(arg);
    if (v == valued.end()) {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (!v->second(value)) {
      error = "bad value for " + arg + ": \"" + value + "\"";
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace quibo

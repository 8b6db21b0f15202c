/*
 * Turns the command line into a ServerOptions, or into one error message at the first argument
 * that does not fit. Parsing starts from the defaults in the structs and overwrites them from left
 * to right, so a repeated option keeps its last value. Numbers pass through one range-checked
 * reader, and a failed check anywhere returns no options at all.
 */
#include "server/options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <thread>

namespace quibo::server {
namespace {

// Accepts the text only if all of it is a number within low and high, both included: "80x" stops
// the parse before the end and fails, as do " 80" and "+80". out is written only on success.
template <typename Number>
bool numberOf(const std::string& text, Number& out, Number low, Number high) {
  Number value{};
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value < low ||
      value > high)
    return false;
  out = value;
  return true;
}

}  // namespace

const char* usageText() {
  return "usage: quibo-server [--port N] [--listen ADDR] [--data-dir DIR [--sqlite-sync full|normal]\n"
         "                    | --database postgresql://...]\n"
         "                    [--site DIR] [--verifiers N] [--verifier-only] [--threads N]\n"
         "                    [--address-rate R] [--player-rate R] [--lease-seconds S] [--allow-fast-runs]\n"
         "       quibo-server check FILE\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ServerOptions o;
  // One core is left for the other threads, so 8 cores give 7 workers. hardware_concurrency() may
  // return 0 when it cannot tell, and max() turns the resulting -1 into 1.
  o.verifiers.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  if (!args.empty() && args[0] == "check") {
    if (args.size() != 2) return {std::nullopt, "check takes one replay file"};
    o.checkFile = args[1];
    return {o, ""};
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and moves i onto it, so the loop does not
    // read the value again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    bool ok = true;
    if (a == "--verifier-only") {
      o.verifierOnly = true;
      continue;
    }
    if (a == "--allow-fast-runs") {
      o.limits.wallTimeCheck = false;
      continue;
    }
    // Checked before a value is taken, so a mistyped last option is reported as unknown and not as
    // lacking a value. An option added here also needs a branch below, or its value is dropped
    // silently.
    static const char* const kValued[] = {"--port",      "--listen",       "--data-dir",     "--database",
                                          "--sqlite-sync", "--site",       "--verifiers",    "--threads",
                                          "--address-rate", "--player-rate", "--lease-seconds"};
    if (std::find(std::begin(kValued), std::end(kValued), a) == std::end(kValued))
      return {std::nullopt, "unknown option " + a};
    if (!value(v)) return {std::nullopt, a + " needs a value"};
    if (a == "--port") {
      ok = numberOf(v, o.port, 0, 65535);
    } else if (a == "--listen") {
      o.listen = v;
    } else if (a == "--data-dir") {
      o.dataDir = v;
    } else if (a == "--database") {
      ok = v.rfind("postgresql://", 0) == 0 || v.rfind("postgres://", 0) == 0;
      o.database = v;
    } else if (a == "--sqlite-sync") {
      ok = v == "full" || v == "normal";
      o.sqliteSync = v == "normal" ? SqliteSync::Normal : SqliteSync::Full;
    } else if (a == "--site") {
      std::error_code ec;
      // The error_code overload reports a missing path as false instead of throwing.
      ok = std::filesystem::is_directory(v, ec);
      o.http.siteDir = v;
    } else if (a == "--verifiers") {
      ok = numberOf(v, o.verifiers.threads, 0, 1024);
    } else if (a == "--threads") {
      ok = numberOf(v, o.http.threads, 1, 4096);
    } else if (a == "--address-rate") {
      ok = numberOf(v, o.http.addressRate, 0.0, 1e9);
      // The burst follows the rate, two seconds' worth: a rate of 20 allows 40 at once. For
      // players below it is three seconds' worth.
      o.http.addressBurst = o.http.addressRate * 2;
    } else if (a == "--player-rate") {
      ok = numberOf(v, o.http.playerRate, 0.0, 1e9);
      o.http.playerBurst = o.http.playerRate * 3;
    } else if (a == "--lease-seconds") {
      std::int64_t seconds = 0;
      // The type is spelled out because the int literals would otherwise conflict with the 64-bit
      // variable in template deduction.
      ok = numberOf<std::int64_t>(v, seconds, 1, 86400);
      o.verifiers.leaseMs = seconds * 1000;
    }
    if (!ok) return {std::nullopt, "bad value for " + a + ": " + v};
  }
  return {o, ""};
}

}  // namespace quibo::server

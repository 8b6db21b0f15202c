/*
 * Writes a recorded run as JSON and reads it back. Floating-point values are printed with enough
 * digits to survive the round trip, and hashes travel as strings of hex digits. `parse` checks the
 * format and version first, then the required fields, then the order of taps, pauses and hashes;
 * it returns a whole document or nothing, with the reason in `whyNot`. A change to the layout in
 * `toJson` needs the same change in `parse`.
 */
#include "replay/replay_document.h"

#include <cstdio>

#include "platform/io/json.h"

namespace quibo {

namespace {

constexpr std::string_view kFormat = "quibo-replay";

// Seventeen significant digits bring every double back to the same bits; nine every float.
std::string exact(double v) {
  // The longest result, such as -1.7976931348623157e+308, takes 24 characters, so 40 is ample.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
// A separate overload keeps floats short: 0.1f becomes 0.100000001, where the double form would
// print 0.10000000149011612.
std::string exact(float v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::optional<std::uint64_t> unsignedOf(const JsonValue& v) {
  const auto n = v.integer();
  // Without this check the cast would wrap -1 round to the largest 64-bit value.
  if (!n || *n < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*n);
}


/// Ticks in increasing order, each at least 1; nothing when one is not.
std::optional<std::vector<std::uint64_t>> tickList(const JsonValue& list) {
  std::vector<std::uint64_t> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto tick = unsignedOf(list.at(i));
    // [3, 7] passes; [3, 3], [7, 3] and [0, 3] are refused. An empty list is valid.
    if (!tick || *tick == 0 || (!out.empty() && *tick <= out.back())) return std::nullopt;
    out.push_back(*tick);
  }
  return out;
}

// Accepts just what `hashText` writes: 16 digits, lower case, leading zeros included. A string is
// used because many JSON readers hold numbers as doubles, which are not exact above 2^53.
std::optional<std::uint64_t> hashOf(const JsonValue& v) {
  const std::string text = v.text();
  if (!v.isString() || text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    // Each digit moves the earlier ones up four bits: after 1, an f gives 1 * 16 + 15 = 31.
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

std::string hashText(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string ReplayDocument::toJson() const {
  std::string out = "{\n  \"format\": " + quoted(kFormat) + ", \"version\": " + std::to_string(kVersion) + ",\n";
  out += "  \"rules\": " + quoted(rules) + ", \"build\": " + quoted(build) + ",\n";
  out += "  \"runId\": " + quoted(runId) + ", \"ticketed\": " + (ticketed ? "true" : "false") + ",\n";
  out += "  \"runSeed\": " + std::to_string(runSeed) + ",\n  \"start\": {";
  for (std::size_t i = 0; i < start.size(); ++i)
    out += (i ? ", " : "") + quoted(start[i].first) + ": " + exact(start[i].second);
  out += "},\n  \"clock\": " + exact(clock) + ", \"timeScale\": " + exact(timeScale) + ", \"paused\": " +
         (paused ? "true" : "false") + ",\n  \"taps\": [";
  for (std::size_t i = 0; i < taps.size(); ++i) out += (i ? ", " : "") + std::to_string(taps[i]);
  out += "],\n  \"pauses\": [";
  for (std::size_t i = 0; i < pauses.size(); ++i)
    out += (i ? ", [" : "[") + std::to_string(pauses[i].from) + ", " + std::to_string(pauses[i].to) + "]";
  out += "],\n  \"score\": " + std::to_string(score) + ", \"ticks\": " + std::to_string(ticks) + ",\n  \"hashes\": [";
  for (std::size_t i = 0; i < hashes.size(); ++i)
    out += std::string(i ? ", " : "") + "{\"tick\": " + std::to_string(hashes[i].tick) + ", \"hash\": " + quoted(hashText(hashes[i].value)) + "}";
  return out + "]\n}\n";
}

std::optional<ReplayDocument> ReplayDocument::parse(std::string_view text, std::string& whyNot) {
  // Set in advance, so each early return below reports it; only a wrong format or version replaces
  // it, and success clears it.
  whyNot = "malformed";
  const auto json = JsonDocument::parse(text);
  if (!json || !json->root().isObject()) return std::nullopt;
  const JsonValue root = json->root();
  if (root.member("format").text() != kFormat || root.member("version").integer() != kVersion) {
    whyNot = "format";
    return std::nullopt;
  }
  ReplayDocument d;
  const auto seed = unsignedOf(root.member("runSeed"));
  const auto score = root.member("score").integer();
  const auto ticks = unsignedOf(root.member("ticks"));
  const auto clock = root.member("clock").real();
  const auto scale = root.member("timeScale").real();
  const JsonValue start = root.member("start");
  const JsonValue taps = root.member("taps");
  const JsonValue pauses = root.member("pauses");
  const JsonValue hashes = root.member("hashes");
  // `build`, `runId`, `ticketed` and `paused` are not checked here, so a document is not refused
  // for lacking them.
  if (!seed || !score || !ticks || !clock || !scale || !start.isObject() || !taps.isArray() || !pauses.isArray() ||
      !hashes.isArray() || !root.member("rules").isString())
    return std::nullopt;
  d.rules = root.member("rules").text();
  d.build = root.member("build").text();
  d.runId = root.member("runId").text();
  d.ticketed = root.member("ticketed").text() == "true";
  d.paused = root.member("paused").text() == "true";
  d.runSeed = *seed;
  d.score = *score;
  d.ticks = *ticks;
  d.clock = *clock;
  d.timeScale = static_cast<float>(*scale);
  for (const JsonMember& m : start.members()) {
    const auto value = m.value.real();
    if (!value) return std::nullopt;
    d.start.emplace_back(std::string(m.key), *value);
  }
  const auto tapTicks = tickList(taps);
  if (!tapTicks) return std::nullopt;
  d.taps = *tapTicks;
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    const JsonValue pair = pauses.at(i);
    const auto from = unsignedOf(pair.at(0));
    const auto to = unsignedOf(pair.at(1));
    // A `to` of 0 marks a pause that has no end: [5, 9] and [5, 0] pass, [5, 5] and [0, 4] do not.
    if (pair.size() != 2 || !from || !to || *from == 0 || (*to != 0 && *to <= *from)) return std::nullopt;
    // Pauses may not touch or overlap: after [5, 9] the next may start at 10 but not at 9. Nothing
    // may follow a pause without an end.
    if (!d.pauses.empty() && (d.pauses.back().to == 0 || *from <= d.pauses.back().to)) return std::nullopt;
    d.pauses.push_back({*from, *to});
  }
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    const JsonValue entry = hashes.at(i);
    const auto tick = unsignedOf(entry.member("tick"));
    const auto value = hashOf(entry.member("hash"));
    // Ticks must increase strictly, but unlike taps the first hash may be at tick 0.
    if (!tick || !value || (!d.hashes.empty() && *tick <= d.hashes.back().tick)) return std::nullopt;
    d.hashes.push_back({*tick, *value});
  }
  whyNot.clear();
  return d;
}

}  // namespace quibo

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quibo {

class Input;

/// Scripted input, one event a line: `FRAME tap`, `FRAME click OBJECT-NAME`, `FRAME key NAME`, and
/// for a text field `FRAME text TEXT` (TEXT typed, as committed by the keyboard or an input method)
/// and `FRAME compose [TEXT]` (an input method composing TEXT, or nothing). TEXT is the rest of the
/// line, UTF-8, without its blanks at the ends. FRAME counts from 1 (the first frame run). Blank lines
/// and lines starting with '#' are skipped.
class InputScript {
 public:
  struct Event {
    enum class Kind { Tap, Click, Key, Text, Compose } kind;
    std::string argument;
  };

  /// Parses a whole script. On failure returns false and sets `error` to a message naming the line.
  bool parse(std::string_view text, std::string& error);
  /// Feeds the events of `frame` into `input` (after Input::beginFrame).
  void feed(std::uint64_t frame, Input& input) const;
  std::size_t eventCount() const;
  std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

 private:
  std::map<std::uint64_t, std::vector<Event>> events_;
};

}  // namespace quibo

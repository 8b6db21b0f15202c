/*
 * Turns a text script into a map from frame number to that frame's events, then replays them into
 * the input one frame at a time. Parsing replaces what was loaded before, and one bad line leaves
 * the script empty. Feeding does not consume events, so a frame can be fed again, and a frame
 * without events does nothing.
 */
#include "platform/engine/input_script.h"

#include <charconv>
#include <sstream>

#include "platform/engine/input.h"

namespace quibo {

namespace {

std::string_view trim(std::string_view s) {
  // The carriage return is in the set so that scripts with CRLF line ends parse the same.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Cuts the first word off `rest` and leaves the remainder, so "12 click Play Button" yields "12",
// then "click", and keeps "Play Button" whole as the argument.
std::string_view nextWord(std::string_view& rest) {
  rest = trim(rest);
  const auto end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

}  // namespace

bool InputScript::parse(std::string_view text, std::string& error) {
  events_.clear();
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    std::string_view line = trim(text.substr(0, newline));
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;

    auto fail = [&](const std::string& why) {
      std::ostringstream out;
      out << "line " << lineNumber << ": " << why << " in \"" << line << "\"";
      error = out.str();
      events_.clear();
      return false;
    };
    std::string_view rest = line;
    const std::string_view frameWord = nextWord(rest);
    std::uint64_t frame = 0;
    const auto [end, ec] = std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), frame);
    // The number parser stops at the first non-digit, so "12x" reads as 12 and is refused by the
    // end check; a minus sign or an overflow shows up in `ec`.
    if (ec != std::errc{} || end != frameWord.data() + frameWord.size() || frame == 0)
      return fail("the frame must be a whole number from 1");
    const std::string_view verb = nextWord(rest);
    const std::string_view argument = trim(rest);
    Event event{};
    if (verb == "tap") {
      if (!argument.empty()) return fail("tap takes no argument");
      event.kind = Event::Kind::Tap;
    } else if (verb == "click" || verb == "key") {
      if (argument.empty()) return fail(std::string(verb) + " needs a name");
      event.kind = verb == "click" ? Event::Kind::Click : Event::Kind::Key;
      event.argument = std::string(argument);
    } else if (verb == "text") {
      if (argument.empty()) return fail("text needs the text typed");
      event.kind = Event::Kind::Text;
      event.argument = std::string(argument);
    } else if (verb == "compose") {
      // An empty argument is allowed here, unlike for text: it clears the composition.
      event.kind = Event::Kind::Compose;
      event.argument = std::string(argument);
    } else {
      return fail("unknown event (expected tap, click, key, text or compose)");
    }
    // Lines may come in any frame order; events of the same frame keep their order in the script.
    events_[frame].push_back(std::move(event));
  }
  return true;
}

void InputScript::feed(std::uint64_t frame, Input& input) const {
  const auto it = events_.find(frame);
  if (it == events_.end()) return;
  for (const Event& e : it->second) {
    switch (e.kind) {
      case Event::Kind::Tap: input.scriptedTap(); break;
      case Event::Kind::Click: input.scriptedClick(e.argument); break;
      case Event::Kind::Key:
        // A scripted key is pressed and released within the frame.
        input.keyDown(e.argument);
        // The release also drops the key from the held set, so getKey is false for it when queried
        // after the feed.
        input.keyUp(e.argument);
        break;
      case Event::Kind::Text: input.textTyped(e.argument); break;
      case Event::Kind::Compose: input.textComposed(e.argument); break;
    }
  }
}

std::size_t InputScript::eventCount() const {
  std::size_t n = 0;
  // Counts events, not frames: two on frame 5 and one on frame 9 give 3.
  for (const auto& [frame, list] : events_) n += list.size();
  return n;
}

}  // namespace quibo

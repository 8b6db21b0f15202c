// The `--input` script of the command line: parsed whole before the first frame, then fed into the
// engine's input frame by frame.

#include <algorithm>
#include <string>

#include "fuzz_target.h"
#include "platform/engine/input.h"
#include "platform/engine/input_script.h"

namespace quibo::fuzz {

namespace {
// The first frames of a script and its last are fed; a script may name frames far beyond any run.
constexpr std::uint64_t kFedFrames = 16;

std::string replaced(std::string_view text, char from, std::string_view to) {
  std::string out;
  for (char c : text) {
    if (c == from) out += to;
    else out += c;
  }
  return out;
}
}  // namespace

void inputScript(Bytes input) {
  const std::string_view text = asText(input);
  InputScript script;
  std::string error;
  const bool parsed = script.parse(text, error);
  if (!parsed) {
    expect(error.starts_with("line "), "a refused script names the line at fault");
    expect(script.eventCount() == 0, "a refused script holds no events");
  } else {
    expect(script.eventCount() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
           "at most one event a line");
    expect((script.eventCount() == 0) == (script.lastFrame() == 0), "frames count from 1");
  }

  // A script written on Windows reads the same.
  InputScript crlf;
  std::string crlfError;
  expect(crlf.parse(replaced(text, '\n', "\r\n"), crlfError) == parsed && crlf.eventCount() == script.eventCount() &&
             crlf.lastFrame() == script.lastFrame() && crlfError == error,
         "CR LF line ends parse like LF");

  // The same script twice over holds every event twice, on the same frames.
  InputScript twice;
  std::string twiceError;
  const bool twiceParsed = twice.parse(std::string(text) + "\n" + std::string(text), twiceError);
  expect(twiceParsed == parsed, "a script repeated is refused exactly when the script is");
  if (parsed && twiceParsed)
    expect(twice.eventCount() == 2 * script.eventCount() && twice.lastFrame() == script.lastFrame(),
           "a script repeated holds its events twice");

  Input engineInput;
  script.feed(0, engineInput);
  expect(!engineInput.tapped() && engineInput.scriptedClicks().empty(), "frame 0 has no events");
  const std::uint64_t last = script.lastFrame();
  for (std::uint64_t frame = 1; frame <= std::min(last, kFedFrames); ++frame) {
    engineInput.beginFrame();
    script.feed(frame, engineInput);
  }
  engineInput.beginFrame();
  script.feed(last, engineInput);
}

}  // namespace quibo::fuzz

QUIBO_FUZZ_ENTRY(quibo::fuzz::inputScript)

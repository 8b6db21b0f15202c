#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/input.h"

namespace quibo {

class UiText;

/// Characters (Unicode code points) in UTF-8 `text`; a byte that starts none counts as one.
std::size_t characterCount(std::string_view text);
/// `text` with `typed` appended, as far as it stays within `maxCharacters` characters: control
/// characters (a tab, a line break) are dropped, and typing beyond the limit types nothing more.
std::string withTyped(std::string text, std::string_view typed, std::size_t maxCharacters);
/// `text` without its last character: one code point, so that a mark typed after its letter goes
/// first, as it was typed.
std::string withoutLastCharacter(std::string text);

/// A one-line text field on the desktop, typed into with the keyboard or the system's input method:
/// open() turns the input's text entry on and shows the field; each frame the field takes the
/// frame's typing (text, Backspace, an input method's composition shown after the text), and Enter
/// hands the text to `onConfirm` and closes it, Escape closes it and hands nothing. The field shows
/// its text with a caret, and the characters used out of `maxCharacters` ("5/16").
class MenuTextField : public Component {
 public:
  UiText* shown = nullptr;  // the text, the composition and the caret
  UiText* count = nullptr;  // "5/16"
  std::size_t maxCharacters = 16;
  std::function<void(const std::string&)> onConfirm;

  /// Shows the field with `initial` (cut to the limit) and takes the keyboard.
  void open(const std::string& initial);
  /// Hides the field and gives the keyboard back; the text typed is dropped.
  void close();
  bool isOpen() const;
  const std::string& text() const { return text_; }

  void frameTick() override;
  void disabled() override;

 private:
  void show();
  /// Where the shown text is on the screen, for the input method's candidates.
  TextEntryArea area() const;

  std::string text_;
};

}  // namespace quibo

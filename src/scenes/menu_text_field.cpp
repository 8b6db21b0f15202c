/*
 * Edits one line of UTF-8 text from the input's typing and shows it with a caret and a character
 * count. open() turns text entry on, frameTick applies the frame's edits in order and redraws, and
 * close() turns text entry off and hides the object. The free functions above the class's methods
 * do the editing in whole characters, so the text is never cut inside one.
 */
#include "scenes/menu_text_field.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/canvas.h"
#include "platform/media/ui_text.h"

namespace quibo {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The length in bytes of the character that starts at `text[at]`, within the text.
std::size_t characterLength(std::string_view text, std::size_t at) {
  // Starting one byte on makes the length at least 1, whatever the byte is, so the loops that step
  // by it always advance. "é", bytes C3 A9, gives 2.
  std::size_t end = at + 1;
  while (end < text.size() && continuationByte(text[end])) ++end;
  return end - at;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) ++count;
  return count;
}

std::string withTyped(std::string text, std::string_view typed, std::size_t maxCharacters) {
  // Counts what is there already: with 15 characters and a limit of 16, typing "ab" adds only "a".
  std::size_t count = characterCount(text);
  for (std::size_t i = 0; i < typed.size() && count < maxCharacters;) {
    const std::size_t length = characterLength(typed, i);
    const auto lead = static_cast<unsigned char>(typed[i]);
    // Bytes below 0x20 and 0x7f are the ASCII control characters. They are skipped without using
    // up the limit; longer characters pass unchecked.
    if (length > 1 || (lead >= 0x20 && lead != 0x7f)) {
      text.append(typed.substr(i, length));
      ++count;
    }
    i += length;
  }
  return text;
}

std::string withoutLastCharacter(std::string text) {
  std::size_t end = text.size();
  while (end > 0 && continuationByte(text[end - 1])) --end;
  // `end` now lies just behind the last character's first byte, which goes too: "aé" has 3 bytes,
  // the loop stops at 2 and 1 byte is kept. An empty text stays empty.
  text.resize(end > 0 ? end - 1 : 0);
  return text;
}

void MenuTextField::open(const std::string& initial) {
  // The initial text passes the same filter and limit as typing does.
  text_ = withTyped({}, initial, maxCharacters);
  gameObject().setActive(true);
  engine().input().setTextEntry(true, area());
  show();
}

TextEntryArea MenuTextField::area() const {
  const Canvas* canvas = shown ? shown->canvas() : nullptr;
  if (!canvas) return {};
  const UiRect2 rect = canvas->rectOf(shown->gameObject());
  // Canvas y grows upwards, so the top corner adds half the height. Both corners are converted,
  // which gives the size in input coordinates as well.
  const Vec2 topLeft = canvas->canvasToInput(rect.centre + Vec2{-rect.size.x * 0.5f, rect.size.y * 0.5f});
  const Vec2 bottomRight = canvas->canvasToInput(rect.centre + Vec2{rect.size.x * 0.5f, -rect.size.y * 0.5f});
  return {topLeft, bottomRight - topLeft};
}

void MenuTextField::close() {
  engine().input().setTextEntry(false);
  gameObject().setActive(false);
}

bool MenuTextField::isOpen() const { return gameObject().activeSelf() && engine().input().textEntry(); }

void MenuTextField::frameTick() {
  if (!engine().input().textEntry()) return;
  using Kind = Input::TextEdit::Kind;
  for (const auto& edit : engine().input().textEdits()) {
    switch (edit.kind) {
      case Kind::Insert: text_ = withTyped(std::move(text_), edit.text, maxCharacters); break;
      case Kind::Erase: text_ = withoutLastCharacter(std::move(text_)); break;
      case Kind::Confirm: {
        // Copied and closed before the call, so a handler that opens the field again neither
        // changes the string it was given nor has its field hidden afterwards.
        const std::string confirmed = text_;
        close();
        if (onConfirm) onConfirm(confirmed);
        // Edits after Enter or Escape in the same frame are ignored.
        return;
      }
      case Kind::Cancel: close(); return;
    }
  }
  // Redrawn even without an edit, since the composition can change by itself.
  show();
}

void MenuTextField::disabled() {
  // A field hidden with its card (the card closed under it) gives the keyboard back too.
  engine().input().setTextEntry(false);
}

void MenuTextField::show() {
  const std::string& composing = engine().input().textComposition();
  // The composition is displayed and counted but not stored in text_, so Enter does not hand it
  // over.
  if (shown) shown->text = text_ + composing + "|";
  if (count)
    count->text = std::to_string(characterCount(text_) + characterCount(composing)) + "/" + std::to_string(maxCharacters);
}

}  // namespace quibo

#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace quibo {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin at the top left
};

/// Where a text field sits on the screen, in pixels with the origin at the top left.
struct TextEntryArea {
  Vec2 topLeft;
  Vec2 size;
  bool empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
  bool operator==(const TextEntryArea&) const = default;
};

/// The input of the current frame. The platform feeds events between frames; queries answer for the
/// frame being run. The named button "Jump" maps keys: Space, Up or a gamepad's A button.
class Input {
 public:
  /// A tap: the "Jump" button released, the primary mouse button pressed, or a touch that began, this
  /// frame, unless a UI button took the press.
  bool tapped() const;

  bool getButtonUp(std::string_view button) const;
  bool getKeyDown(std::string_view key) const { return keysDown_.contains(std::string(key)); }
  bool getKeyUp(std::string_view key) const { return keysUp_.contains(std::string(key)); }
  bool getKey(std::string_view key) const { return keysHeld_.contains(std::string(key)); }

  bool getMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
  bool getMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
  bool getMouseButton(int button) const { return button == 0 && mouseHeld_; }
  Vec2 mousePosition() const { return mousePosition_; }
  const std::vector<Touch>& touches() const { return touches_; }

  /// Presses of this frame at a screen position (mouse press or touch begin), for the UI to hit-test.
  const std::vector<Vec2>& pressPositions() const { return presses_; }
  /// Named objects clicked by a script this frame.
  const std::vector<std::string>& scriptedClicks() const { return clicks_; }
  /// A UI button took this frame's press: it is not also a gameplay tap.
  void claimPress() { pressClaimed_ = true; }
  bool isPressClaimed() const { return pressClaimed_; }

  /// Whether the game's window has the keyboard focus (and the app is in the foreground).
  bool focused() const { return focused_; }

  /// One step of typing into a text field: text committed (typed, or an input method's composition
  /// finished), the last character erased (Backspace, repeats included), the text confirmed (Enter,
  /// a gamepad's A) or the entry cancelled (Escape, the back key, a gamepad's B).
  struct TextEdit {
    enum class Kind { Insert, Erase, Confirm, Cancel } kind;
    std::string text;  // Insert only
  };
  /// Text entry: while it is on, the keyboard types into the text field that turned it on. Its keys
  /// become this frame's textEdits() instead of key presses, so no other reader (the back key, the
  /// focus ring, the Jump button) sees them; keys already held still report their release to
  /// getKey(). The platform shows the system's input method while it is on.
  /// `area`: where the field is, in screen pixels with the origin at the top left (as positions are
  /// reported), so that the input method puts its candidates beside it; empty: wherever it likes.
  void setTextEntry(bool on, TextEntryArea area = {});
  bool textEntry() const { return textEntry_; }
  const TextEntryArea& textEntryArea() const { return textEntryArea_; }
  /// This frame's typing, in order; empty while text entry is off.
  const std::vector<TextEdit>& textEdits() const { return textEdits_; }
  /// The text an input method is composing and has not committed yet (shown, not yet typed).
  const std::string& textComposition() const { return composition_; }

  // Fed by the platform (or a script) before the frame runs.
  void beginFrame();
  void setFocused(bool focused) { focused_ = focused; }
  void keyDown(std::string key);
  void keyUp(std::string key);
  void mouseMoved(Vec2 position) { mousePosition_ = position; }
  void mouseButtonDown(Vec2 position);
  void mouseButtonUp(Vec2 position);
  void touch(Touch t);
  void scriptedClick(std::string objectName) { clicks_.push_back(std::move(objectName)); }
  /// Committed UTF-8 text, and the composition an input method shows; ignored while text entry is off.
  void textTyped(std::string utf8);
  void textComposed(std::string utf8);
  /// A scripted tap: the Jump button pressed and released within this frame.
  void scriptedTap();

 private:
  std::set<std::string> keysDown_, keysUp_, keysHeld_;
  bool mouseDown_ = false, mouseUp_ = false, mouseHeld_ = false;
  Vec2 mousePosition_;
  std::vector<Touch> touches_;
  std::vector<Vec2> presses_;
  std::vector<std::string> clicks_;
  bool pressClaimed_ = false;
  bool focused_ = true;
  bool textEntry_ = false;
  TextEntryArea textEntryArea_;
  std::vector<TextEdit> textEdits_;
  std::string composition_;
};

}  // namespace quibo

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace quibo {

/// How a caption is drawn in its box: its text (a second line where a break helped), the size and the
/// size it takes at that size, in canvas units.
struct CaptionFit {
  std::string text;
  float fontSize = 0.0f;
  Vec2 drawn;
};

/// The width and height that `text` takes at `fontSize` canvas units.
using MeasureText = std::function<Vec2(const std::string& text, float fontSize)>;

/// The largest size, at most `designSize`, at which `text` fits `box`: on one line while that keeps
/// 80 % of the size, else broken at one of its spaces into two lines when that gives a larger size (a
/// long caption then keeps the size of its neighbours). A text's size grows in proportion to its size, so each layout is measured once.
CaptionFit fitCaption(const std::string& text, Vec2 box, float designSize, const MeasureText& measure);

/// Captions under a smaller share of their design size than this read as a fault.
inline constexpr float kSmallestCaptionShare = 0.6f;

class MenuTextFit;

/// Labels that stand in a row and share one size: the smallest that each of them needs.
class MenuTextFitGroup {
 public:
  float sharedSize() const;

 private:
  friend class MenuTextFit;
  std::vector<MenuTextFit*> members_;
};

/// Fits the UiText of its object into the label's box (`UiText::size`) at most `maxFontSize`, as
/// `fitCaption` does, and keeps it there when the text or the font changes; the labels of a `group`
/// share one size. Each frame it judges the label as drawn: it overflows when its text leaves its box,
/// overlaps a shown sibling (a label or a picture under the same parent) or is drawn under 60 % of its
/// design size. Each time a label starts to overflow the engine's stats count one "textOverflows".
class MenuTextFit : public Component {
 public:
  MenuTextFit() = default;
  MenuTextFit(float designSize, std::shared_ptr<MenuTextFitGroup> rowGroup = nullptr);
  ~MenuTextFit() override;

  float maxFontSize = 48.0f;

  void frameTick() override;

  bool overflowing() const { return overflowing_; }
  /// The text as the game set it (before a line break was added).
  const std::string& sourceText() const { return source_; }
  /// The size its own text needs, before the row's sharing.
  float fittedSize() const { return fit_.fontSize; }
  /// Width and height of the text as drawn now, in canvas units.
  Vec2 drawnSize() const;

 private:
  void refit();
  bool overlapsASibling() const;

  std::shared_ptr<MenuTextFitGroup> group_;
  std::string measuredKey_;  // font, weight and text that fit_ was measured for
  std::string source_;
  CaptionFit fit_;
  bool overflowing_ = false;
};

}  // namespace quibo

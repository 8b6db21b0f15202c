/*
 * Shrinks captions to their boxes, breaking one into two lines where that allows larger type. Each
 * tick, MenuTextFit measures its label again if the text or font has changed, takes the smallest
 * size of its group if it has one, and counts a caption that still does not fit. The group holds
 * plain pointers to its members, which enter and leave it in their constructor and destructor.
 */
#include "scenes/menu_text_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/image.h"
#include "platform/media/text_layout.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"

namespace quibo {

namespace {

// Takes drawn size to grow in proportion to font size and never goes above the design size. A text
// drawn 400 × 50 at size 40 in a box of 300 × 60 allows 30 by width and 48 by height, so 30. An
// empty measurement would divide by zero and returns the design size.
float sizeFor(Vec2 box, Vec2 drawnAtDesign, float designSize) {
  if (drawnAtDesign.x <= 0.0f || drawnAtDesign.y <= 0.0f) return designSize;
  return std::min({designSize, designSize * box.x / drawnAtDesign.x, designSize * box.y / drawnAtDesign.y});
}

// A caption stays on one line while that keeps at least this share of its size.
constexpr float kOneLineShare = 0.8f;

struct Rect {
  Vec2 centre;
  Vec2 size;
  bool overlaps(const Rect& o) const {
    // A hair of slack: touching edges and rounding are no overlap.
    constexpr float kSlack = 1.0f;
    return std::abs(centre.x - o.centre.x) * 2.0f < size.x + o.size.x - kSlack &&
           std::abs(centre.y - o.centre.y) * 2.0f < size.y + o.size.y - kSlack;
  }
};

}  // namespace

CaptionFit fitCaption(const std::string& text, Vec2 box, float designSize, const MeasureText& measure) {
  CaptionFit best{text, designSize, {}};
  if (text.empty()) return best;
  const Vec2 oneLine = measure(text, designSize);
  best.fontSize = sizeFor(box, oneLine, designSize);
  best.drawn = oneLine * (best.fontSize / designSize);
  // One line that keeps most of its size reads better than two.
  if (best.fontSize >= designSize * kOneLineShare || text.find('\n') != std::string::npos) return best;
  // Two lines: try each space; the widest of the two lines decides.
  for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    std::string twoLines = text;
    twoLines[at] = '\n';
    const Vec2 drawn = measure(twoLines, designSize);
    const float size = sizeFor(box, drawn, designSize);
    // Strictly greater, so a tie keeps one line or the earlier break. In a 300 × 60 box at size
    // 40, one line drawn 600 × 48 gets 20; two lines drawn 310 × 96 get 25 and win.
    if (size > best.fontSize) best = {twoLines, size, drawn * (size / designSize)};
  }
  return best;
}

// Hidden and empty members do not hold the others down: fitted sizes 44, 38 and 44 give 38, but 44
// if the second is hidden. Returns 0 when no member counts.
float MenuTextFitGroup::sharedSize() const {
  float size = 0.0f;
  bool any = false;
  for (const MenuTextFit* member : members_) {
    if (!member->gameObject().activeInHierarchy() || member->sourceText().empty()) continue;
    size = any ? std::min(size, member->fittedSize()) : member->fittedSize();
    any = true;
  }
  return size;
}

MenuTextFit::MenuTextFit(float designSize, std::shared_ptr<MenuTextFitGroup> rowGroup)
    : maxFontSize(designSize), group_(std::move(rowGroup)) {
  if (group_) group_->members_.push_back(this);
}

MenuTextFit::~MenuTextFit() {
  // Without this the group, which other members keep alive, would go on reading a destroyed
  // component.
  if (group_) std::erase(group_->members_, this);
}

void MenuTextFit::refit() {
  auto* label = gameObject().getComponent<UiText>();
  // The game set a new text: it is the source from now on; the fitted one is ours.
  if (label->text != fit_.text) source_ = label->text;
  // Measuring is repeated only when the text, font or weight changes. The box and maxFontSize are
  // not in the key, so changing those alone brings no new fit.
  const std::string key = label->font + '\n' + (label->bold ? "b" : "r") + '\n' + source_;
  if (key == measuredKey_) return;
  measuredKey_ = key;
  const std::string font = label->font;
  const bool bold = label->bold;
  const MeasureText measure = [&font, bold](const std::string& text, float fontSize) {
    const TextSize size = measureText(text, font, static_cast<int>(std::lround(fontSize)), bold);
    return Vec2{static_cast<float>(size.width), static_cast<float>(size.height)};
  };
  fit_ = fitCaption(source_, label->size, maxFontSize, measure);
  label->text = fit_.text;
}

Vec2 MenuTextFit::drawnSize() const {
  const auto* label = gameObject().getComponent<UiText>();
  if (!label || fit_.fontSize <= 0.0f) return {};
  // The label may be smaller than its own fit because of the group: 200 wide at a fit of 40 is 150
  // at 30.
  return fit_.drawn * (label->fontSize / fit_.fontSize);
}

bool MenuTextFit::overlapsASibling() const {
  const GameObject* parent = gameObject().parent();
  if (!parent) return false;
  // Siblings share a parent, so their local positions can be compared directly.
  const Rect mine{gameObject().localPosition(), drawnSize()};
  for (const auto& child : parent->children()) {
    const GameObject& sibling = *child;
    if (&sibling == &gameObject() || !sibling.activeInHierarchy()) continue;
    Vec2 size;
    // A caption counts with the size of its drawn text, not its box; an image counts with its full
    // size unless it is fully transparent. Other siblings are passed over.
    if (const auto* fit = sibling.getComponent<MenuTextFit>()) {
      size = fit->drawnSize();
    } else if (const auto* image = sibling.getComponent<UiImage>(); image && image->color.a > 0.0f) {
      size = image->size;
    } else {
      continue;
    }
    if (mine.overlaps({sibling.localPosition(), size})) return true;
  }
  return false;
}

void MenuTextFit::frameTick() {
  auto* label = gameObject().getComponent<UiText>();
  if (!label) return;
  refit();
  label->fontSize = group_ ? std::min(fit_.fontSize, group_->sharedSize()) : fit_.fontSize;
  // An empty label whose group has no counting member would otherwise get size 0 from
  // sharedSize().
  if (source_.empty()) label->fontSize = maxFontSize;
  // Read after the font size is set, because drawnSize() scales by it.
  const Vec2 drawn = drawnSize();
  constexpr float kSlack = 1.0f;
  const bool over = !source_.empty() &&
                    (label->fontSize < maxFontSize * kSmallestCaptionShare - 0.01f || drawn.x > label->size.x + kSlack ||
                     drawn.y > label->size.y + kSlack || overlapsASibling());
  // Counted only on the change from fitting to not fitting, so a caption that stays too large adds
  // one and not one per frame.
  if (over && !overflowing_) engine().stats().increment("textOverflows");
  overflowing_ = over;
}

}  // namespace quibo

/*
 * Dresses the hero and turns what its collider touches into changes of the run. Each fixed step
 * records the top of the hero's box, and contact compares the previous record with a brick's
 * underside to tell a hit from below from a brick carried in sideways. Contact finds the row piece
 * that owns the touched object, disarms the matching item there, hides the object and passes state
 * changes to Playing and debris to the controller. The piece and the controller may both be
 * missing, and those steps are then skipped.
 */
#include "gameplay/main_play.h"

#include "gameplay/hub_view.h"
#include "gameplay/letsup.h"
#include "gameplay/main_cam.h"
#include "gameplay/run_rules.h"
#include "platform/engine/engine.h"
#include "platform/media/physics.h"
#include "platform/media/sprite_renderer.h"
#include "state/playing.h"
#include "state/tags.h"

namespace quibo {

namespace {

/// Shows entry `index` of `list` on `part` when the index lies within the list and below `count`.
void dressSprite(GameObject* part, SkinList list, int index, int count) {
  const auto& sprites = hubSkinList(list);
  if (!part || index < 0 || index >= count || index >= static_cast<int>(sprites.size())) return;
  showSprite(*part, sprites[static_cast<std::size_t>(index)]);
}

/// Tints `part` with palette entry `index`; a negative index (or one past the palette) leaves it.
void dressTint(GameObject* part, int index) {
  const auto& palette = hubColorArray();
  if (!part || index < 0 || index >= static_cast<int>(palette.size())) return;
  if (auto* renderer = part->getComponent<SpriteRenderer>()) renderer->color = palette[static_cast<std::size_t>(index)];
}

}  // namespace

// The width measured here sets the reach of explosions, so it stays 0 if the hero has no
// SpriteRenderer.
void mainPlay::started() {
  if (const auto* own = gameObject().getComponent<SpriteRenderer>())
    width = own->sprite.worldSize().x * gameObject().lossyScale().x;
  // While boolStart is true the hero keeps the look it has in the scene.
  if (!Playing::boolStart()) LoadSKIN();
  // Both records start equal, so the first step compares against a real height and not against 0.
  topAtPreviousStep_ = topAtStep_ = topEdge();
}

float mainPlay::topEdge() const {
  const auto* collider = gameObject().getComponent<BoxCollider>();
  return collider ? collider->worldTop() : gameObject().position().y;
}

void mainPlay::physicsTick() {
  // Runs before the step places the colliders: the hero stands where this step will see it.
  topAtPreviousStep_ = topAtStep_;
  // The old value has to be shifted before this line, or both records would hold the current top.
  topAtStep_ = topEdge();
}

// The contact already shows that the boxes meet now, so only the previous top is tested. For an
// underside at 2.0, a previous top of 1.9 counts as a hit from below; 2.0 or 2.1 does not.
bool mainPlay::topEdgeRoseTo(const GameObject& brick) const {
  const auto* box = brick.getComponent<BoxCollider>();
  return box && topAtPreviousStep_ < box->worldBottom();
}

// The stored wall choice selects one of two looks: ten separate bricks, or one body picture. Eyes
// and mouth are dressed the same way for both.
void mainPlay::LoadSKIN() {
  dressSprite(QuiboEye[0], SkinList::Eye, Playing::spriteEyeLIndex(), Playing::spriteEyeCount());
  dressTint(QuiboEye[0], Playing::spriteEyeLColorIndex());
  dressSprite(QuiboEye[1], SkinList::Eye, Playing::spriteEyeRIndex(), Playing::spriteEyeCount());
  dressTint(QuiboEye[1], Playing::spriteEyeRColorIndex());
  dressSprite(QuiboMouth, SkinList::Mouth, Playing::spriteMouthIndex(), Playing::spriteMouthCount());
  dressTint(QuiboMouth, Playing::spriteMouthColorIndex());

  if (Playing::intWallSelect() != 0) {
    for (int i = 0; i < 10; ++i) {
      const auto at = static_cast<std::size_t>(i);
      // Half bricks and whole bricks have separate picture lists and stored indices, but share one
      // list of tints.
      if (isHalfBrick(i)) {
        dressSprite(QuiboBrick[at], SkinList::Brick1, Playing::spriteBrick1Index()[at], Playing::spriteBrick1Count());
      } else {
        dressSprite(QuiboBrick[at], SkinList::Brick0, Playing::spriteBrick0Index()[at], Playing::spriteBrick0Count());
      }
      dressTint(QuiboBrick[at], Playing::spriteBrickColorIndex()[at]);
    }
    // The body is made transparent and not deactivated, so its object stays active behind the
    // bricks.
    transColor.a = 0.0f;
    if (QuiboBody)
      if (auto* renderer = QuiboBody->getComponent<SpriteRenderer>()) renderer->color = transColor;
    for (GameObject* b : QuiboBrick)
      if (b) b->setActive(true);
  } else {
    dressSprite(QuiboBody, SkinList::Body, Playing::spriteBodyIndex(), Playing::spriteBodyCount());
    dressTint(QuiboBody, Playing::spriteBodyColorIndex());
    for (GameObject* b : QuiboBrick)
      if (b) b->setActive(false);
  }
}

void mainPlay::setContactDetection(bool on) {
  if (auto* collider = gameObject().getComponent<BoxCollider>()) collider->setEnabled(on);
}

// A hero without a collider reports false.
bool mainPlay::contactDetection() const {
  const auto* collider = gameObject().getComponent<BoxCollider>();
  return collider && collider->enabledSelf();
}

// The Letsup is looked up two levels above the touched object, on the parent of its cell. The
// state is read once, so every branch judges the contact by the state in which it began.
void mainPlay::contact(GameObject& other) {
  const GAME_STATE state = Playing::mainState();
  if (state == GAME_STATE::GAME_INIT) return;
  GameObject* cell = other.parent();
  Letsup* piece = cell && cell->parent() ? cell->parent()->getComponent<Letsup>() : nullptr;
  const Vec2 at = other.position();

  if (other.compareTag(tags::kFruit)) {
    takeFruit(piece, gameObject().getComponent<AudioSource>(), scoreAudioClip);
    other.setActive(false);
  } else if (other.compareTag(tags::kBrick)) {
    // A brick that is not hit from below during a jump stays in place and active.
    if (state != GAME_STATE::GAME_UP || !topEdgeRoseTo(other)) return;
    if (piece) piece->setBrickOFF(at);
    other.setActive(false);
    if (mainCamScript) mainCamScript->dropBrick(Debris::WallBrick, at);
  } else if (other.compareTag(tags::kBomb)) {
    // Heights 0 to 2 give class 0, 3 to 5 class 1, and 6 upwards class 2. A hero 1.68 wide gives a
    // reach of 1.0 on each side.
    intDropBoomXX = explosionClass(runningLevel);
    if (piece) piece->setBoomPos(at.x, explosionReach(width), intDropBoomXX);
    other.setActive(false);
    // This comes last because it may end the run and hide the hero.
    meetBomb(mainCamScript, gameObject(), at);
  } else if (other.compareTag(tags::kWall)) {
    // Only a hero in GAME_PLAY is pushed back. In other states, such as a jump, the wall just sets
    // boolDROP, and it breaks either way.
    if (state == GAME_STATE::GAME_PLAY) {
      Playing::mainState(GAME_STATE::GAME_BACK);
    } else {
      Playing::boolDROP(true);
    }
    if (piece) piece->setOFF(Disarm::Wall);
    other.setActive(false);
    if (mainCamScript) mainCamScript->dropBrick(Debris::WallBrick, at);
  } else if (other.compareTag(tags::kHole)) {
    // A jumping or falling hero passes a hole without effect, and the hole stays active.
    if (state == GAME_STATE::GAME_PLAY) Playing::mainState(GAME_STATE::GAME_DOWN);
  } else if (other.compareTag(tags::kWater)) {
    loseRun(gameObject());
  }
}

}  // namespace quibo

/*
 * Folds the state of a run into one 64-bit number, so that two plays can be compared tick by tick.
 * runStateHash() feeds in the Playing values, the controller's, the clock's, two object trees and
 * the generator's draw count. The order of the add calls is part of the result: moving, adding or
 * dropping one changes the hashes and breaks comparison with recorded replays.
 */
#include "replay/run_state_hash.h"

#include "gameplay/main_cam.h"
#include "platform/platform_context.h"
#include "replay/fnv_hash.h"
#include "state/playing.h"

namespace quibo {

namespace {

/// The hash of a run's state: its values, and a tree of objects by name, shown or not, and place.
class StateHash : public FnvHash {
 public:
  using FnvHash::add;
  void add(Vec2 v) {
    add(v.x);
    add(v.y);
  }
  // Goes depth first, a parent before its children, so the order of siblings counts as well as
  // their values.
  void addTree(const GameObject& o) {
    add(o.name());
    add(o.activeSelf());
    add(o.position());
    for (const auto& child : o.children()) addTree(*child);
  }
};

}  // namespace

std::uint64_t runStateHash(const mainCam& c) {
  StateHash h;
  h.add(static_cast<int>(Playing::mainState()));
  h.add(Playing::intHealth());
  h.add(Playing::myScore());
  h.add(Playing::boolBOOM());
  h.add(Playing::boolDROP());
  h.add(Playing::boolStart());
  h.add(Playing::timeBrickDown());
  h.add(c.heroHeight());
  h.add(c.heroSlot());
  h.add(c.slotHeights());
  h.add(c.bottomSlot());
  h.add(c.topSlot());
  h.add(static_cast<int>(c.cameraMove()));
  h.add(c.explosionCount());
  h.add(c.slowMotion());
  h.add(c.slowMotionScale());
  h.add(c.heroTarget());
  h.add(c.pushBackEnd());
  h.add(c.gameObject().position());
  h.add(c.engine().time().time());
  h.add(c.engine().time().timeScale());
  // A tree that is not set adds nothing to the hash.
  if (c.mainPlay) h.addTree(*c.mainPlay);
  if (c.world) h.addTree(*c.world);
  h.add(platform().runRandom().draws());
  return h.value();
}

}  // namespace quibo

#pragma once

#include <unordered_map>
#include <vector>

#include "bare_box2d.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/physics.h"

namespace quibo::bench {

/// The engine's own physics replaying the colliders' motions that BodyReplay replays: an engine with
/// nothing but a PhysicsSystem and one object per collider (a Rigidbody on the dynamic ones), made when
/// a collider first shows, moved to where the frame left it and gone when it is gone, then one frame
/// of the engine (its ticks and the physics' fixed steps, as in the game). So the two replays do the
/// same work, the engine's with its own bookkeeping around it.
class GamePhysicsReplay {
 public:
  GamePhysicsReplay() {
    engine_.addSystem(physics_);
    engine_.registerScene("Colliders", [](Engine&) {});
    engine_.loadSceneNow("Colliders");
  }
  ~GamePhysicsReplay() { engine_.removeSystem(physics_); }

  /// One frame: the colliders follow `places`, then the engine runs `seconds` of game time.
  void frame(const std::vector<ColliderPlace>& places, float seconds) {
    ++serial_;
    for (const ColliderPlace& place : places) {
      auto [it, made] = tracked_.try_emplace(place.object);
      if (made) it->second.object = &make(place);
      else if (it->second.object->position() != Vec2{place.position.x, place.position.y})
        it->second.object->setPosition({place.position.x, place.position.y});
      it->second.seen = serial_;
    }
    for (auto it = tracked_.begin(); it != tracked_.end();) {
      if (it->second.seen == serial_) {
        ++it;
        continue;
      }
      it->second.object->setActive(false);  // out of the world from this frame's steps on
      engine_.destroy(*it->second.object);
      it = tracked_.erase(it);
    }
    engine_.runFrame(seconds);
  }

 private:
  struct Tracked {
    GameObject* object = nullptr;
    std::uint64_t seen = 0;
  };

  GameObject& make(const ColliderPlace& place) {
    GameObject& object = engine_.createObject("collider");
    object.setPosition({place.position.x, place.position.y});
    object.addComponent<BoxCollider>(Vec2{place.halfSize.x * 2.0f, place.halfSize.y * 2.0f},
                                     Vec2{place.offset.x, place.offset.y});
    if (place.dynamic) object.addComponent<Rigidbody>();
    return object;
  }

  Engine engine_;
  PhysicsSystem physics_;
  std::unordered_map<const void*, Tracked> tracked_;
  std::uint64_t serial_ = 0;
};

}  // namespace quibo::bench

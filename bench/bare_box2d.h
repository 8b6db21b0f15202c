#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/media/physics.h"

namespace quibo::bench {

/// A bare Box2D world holding the colliders in effect in `engine`'s scene, as sensors: a static body
/// for each, a dynamic one for the object with a Rigidbody (the hero). The reference the benchmarks
/// put beside the engine's own physics.
struct BareBox2dWorld {
  b2World world{b2Vec2(0.0f, 0.0f)};
  b2Body* hero = nullptr;
  GameObject* heroObject = nullptr;

  explicit BareBox2dWorld(Engine& engine) {
    engine.forEachObject([&](GameObject& o) {
      const auto* box = o.getComponent<BoxCollider>();
      if (!box || !box->isEffective()) return;
      const bool dynamic = o.getComponent<Rigidbody>() != nullptr;
      b2BodyDef def;
      def.type = dynamic ? b2_dynamicBody : b2_staticBody;
      def.position.Set(o.position().x, o.position().y);
      def.gravityScale = 0.0f;
      b2Body* body = world.CreateBody(&def);
      const Vec2 scale = o.lossyScale();
      b2PolygonShape shape;
      shape.SetAsBox(std::max(0.001f, std::abs(box->size.x * 0.5f * scale.x)),
                     std::max(0.001f, std::abs(box->size.y * 0.5f * scale.y)),
                     b2Vec2(box->offset.x * scale.x, box->offset.y * scale.y), 0.0f);
      b2FixtureDef fixture;
      fixture.shape = &shape;
      fixture.isSensor = true;
      body->CreateFixture(&fixture);
      if (dynamic) {
        hero = body;
        heroObject = &o;
      }
    });
  }
};

/// Where one collider of the scene was at the end of a frame, and its box, for BodyReplay.
struct ColliderPlace {
  const void* object;  // names the collider's object within one frame; never followed
  b2Vec2 position;
  b2Vec2 halfSize;
  b2Vec2 offset;
  bool dynamic;
};

/// The effective colliders of `engine`'s scene now.
inline std::vector<ColliderPlace> colliderPlaces(Engine& engine) {
  std::vector<ColliderPlace> places;
  engine.forEachObject([&](GameObject& o) {
    const auto* box = o.getComponent<BoxCollider>();
    if (!box || !box->isEffective()) return;
    const Vec2 scale = o.lossyScale();
    places.push_back({&o, b2Vec2(o.position().x, o.position().y),
                      b2Vec2(std::max(0.001f, std::abs(box->size.x * 0.5f * scale.x)), std::max(0.001f, std::abs(box->size.y * 0.5f * scale.y))),
                      b2Vec2(box->offset.x * scale.x, box->offset.y * scale.y), o.getComponent<Rigidbody>() != nullptr});
  });
  return places;
}

/// A bare Box2D world that replays the motions of every collider of the game's frames: a body is
/// made when its collider first shows, moved (when it moved) to where the frame left it before the
/// frame's steps, and goes when its collider is gone, as the engine's physics does with the scene's
/// colliders.
class BodyReplay {
 public:
  BodyReplay() : world_(b2Vec2(0.0f, 0.0f)) {}
  b2World& world() { return world_; }

  /// One frame: the bodies follow `places`, then the world takes `steps` steps of `step` seconds.
  void frame(const std::vector<ColliderPlace>& places, int steps, float step) {
    ++serial_;
    for (const ColliderPlace& place : places) {
      auto [it, made] = bodies_.try_emplace(place.object);
      Tracked& tracked = it->second;
      if (made) tracked.body = makeBody(place);
      else if (tracked.at.x != place.position.x || tracked.at.y != place.position.y) tracked.body->SetTransform(place.position, 0.0f);
      tracked.at = place.position;
      tracked.seen = serial_;
    }
    for (auto it = bodies_.begin(); it != bodies_.end();) {
      if (it->second.seen == serial_) {
        ++it;
        continue;
      }
      world_.DestroyBody(it->second.body);
      it = bodies_.erase(it);
    }
    for (int i = 0; i < steps; ++i) world_.Step(step, 8, 3);
  }

 private:
  struct Tracked {
    b2Body* body = nullptr;
    b2Vec2 at{0.0f, 0.0f};
    std::uint64_t seen = 0;
  };
  b2Body* makeBody(const ColliderPlace& place) {
    b2BodyDef def;
    def.type = place.dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = place.position;
    def.gravityScale = 0.0f;
    b2Body* body = world_.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(place.halfSize.x, place.halfSize.y, place.offset, 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    return body;
  }

  b2World world_;
  std::map<const void*, Tracked> bodies_;
  std::uint64_t serial_ = 0;
};

}  // namespace quibo::bench

#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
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

/// The reference for the headless simulation: the motions of every collider of the game's frames
/// replayed by the plainest bare means that do the game's work. A dynamic collider (the hero) is a
/// sensor body in a bare Box2D world, moved with SetTransform, and the world takes the game's steps
/// (one velocity and one position iteration); every other collider is a plain box (its polygon, its
/// transform and its bounds) in a list, and each step a brute-force broad phase tests every dynamic
/// body's bounds against every box's, then b2TestOverlap the two shapes of a pair whose bounds
/// overlap, and counts the touches that began since the step before. Colliders are made when they
/// first show, moved (when they moved) to where the frame left them before the frame's steps, and go
/// when they are gone, as the engine's physics does with the scene's colliders.
class BodyReplay {
 public:
  BodyReplay() : world_(b2Vec2(0.0f, 0.0f)) {}
  b2World& world() { return world_; }
  /// The touches between a dynamic body and a box that began, over every step so far.
  std::uint64_t touchesBegun() const { return touchesBegun_; }

  /// One frame: the colliders follow `places`, then the world takes `steps` steps of `step` seconds.
  void frame(const std::vector<ColliderPlace>& places, int steps, float step) {
    ++serial_;
    for (const ColliderPlace& place : places) {
      auto [it, made] = tracked_.try_emplace(place.object);
      Tracked& tracked = it->second;
      if (made) make(tracked, place);
      else if (tracked.at.x != place.position.x || tracked.at.y != place.position.y) move(tracked, place.position);
      tracked.at = place.position;
      tracked.seen = serial_;
    }
    for (auto it = tracked_.begin(); it != tracked_.end();) {
      if (it->second.seen == serial_) {
        ++it;
        continue;
      }
      if (it->second.body) world_.DestroyBody(it->second.body);
      it = tracked_.erase(it);
    }
    for (int i = 0; i < steps; ++i) {
      findTouches();
      world_.Step(step, 1, 1);
    }
  }

 private:
  struct Tracked {
    b2Body* body = nullptr;  // a dynamic collider's; the others are boxes
    b2PolygonShape shape;
    b2Transform transform;
    b2AABB bounds;
    b2Vec2 at{0.0f, 0.0f};
    std::uint64_t id = 0;
    std::uint64_t seen = 0;
  };

  void make(Tracked& tracked, const ColliderPlace& place) {
    tracked.id = ++made_;
    tracked.shape.SetAsBox(place.halfSize.x, place.halfSize.y, place.offset, 0.0f);
    if (place.dynamic) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = place.position;
      def.gravityScale = 0.0f;
      def.allowSleep = false;
      tracked.body = world_.CreateBody(&def);
      b2FixtureDef fixture;
      fixture.shape = &tracked.shape;
      fixture.isSensor = true;
      tracked.body->CreateFixture(&fixture);
    }
    move(tracked, place.position);
  }

  void move(Tracked& tracked, b2Vec2 position) {
    if (tracked.body) tracked.body->SetTransform(position, 0.0f);
    tracked.transform.Set(position, 0.0f);
    tracked.shape.ComputeAABB(&tracked.bounds, tracked.transform, 0);
  }

  void findTouches() {
    dynamics_.clear();
    boxes_.clear();
    for (auto& [object, tracked] : tracked_) (tracked.body ? dynamics_ : boxes_).push_back(&tracked);
    touchingNow_.clear();
    for (const Tracked* dynamic : dynamics_)
      for (const Tracked* box : boxes_) {
        if (!b2TestOverlap(dynamic->bounds, box->bounds)) continue;
        if (!b2TestOverlap(&dynamic->shape, 0, &box->shape, 0, dynamic->transform, box->transform)) continue;
        const std::pair key{dynamic->id, box->id};
        touchingNow_.push_back(key);
        if (!std::binary_search(touching_.begin(), touching_.end(), key)) ++touchesBegun_;
      }
    std::sort(touchingNow_.begin(), touchingNow_.end());
    touching_.swap(touchingNow_);
  }

  b2World world_;
  std::unordered_map<const void*, Tracked> tracked_;
  std::vector<const Tracked*> dynamics_, boxes_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_, touchingNow_;
  std::uint64_t serial_ = 0;
  std::uint64_t made_ = 0;
  std::uint64_t touchesBegun_ = 0;
};

}  // namespace quibo::bench

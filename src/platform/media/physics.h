#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/math.h"
#include "platform/engine/tracked.h"

class b2World;
class b2Body;
class b2Fixture;

namespace quibo {

class PhysicsSystem;
struct PlacedBox;
/// Deletes a PlacedBox, a type that only the physics system knows.
struct PlacedBoxDeleter {
  void operator()(PlacedBox* box) const;
};

enum class BodyType { Static, Kinematic, Dynamic };

/// Gives the box colliders of its object a body of this type. Without one a collider's body is static.
/// Box2D reports contacts only where one body is dynamic: the hero carries a dynamic body; every other
/// collider can stay static (or kinematic). A dynamic body has gravity scale 0 and never sleeps.
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  explicit Rigidbody(BodyType type) : bodyType(type) {}
  BodyType bodyType = BodyType::Dynamic;
};

/// A box of `size` world units centred at `offset` (both in the object's local space, so they scale
/// with its lossyScale and turn with its rotation). Colliders only report contacts: the world never
/// moves an object, and each fixed step places every body where its object is. When two colliders
/// begin to overlap, `contact(other)` reaches the components of both objects after that step, once per
/// overlap. A collider that is switched off (setEnabled(false)) or whose object is inactive is out of
/// the world from the next step on and makes no contacts; switched on again while overlapping, it
/// begins a new contact.
class BoxCollider final : public Component {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec2 boxSize, Vec2 boxOffset = {}) : size(boxSize), offset(boxOffset) {}
  ~BoxCollider() override;

  Vec2 size{1.0f, 1.0f};
  Vec2 offset{};

  /// Whether the collider has a body in the world now.
  bool isInWorld() const { return body_ != nullptr || box_ != nullptr; }
  /// The lowest and the highest y of the box where its object stands now (its rotation left out: for
  /// the boxes of unturned objects).
  float worldBottom() const;
  float worldTop() const;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  b2Body* body_ = nullptr;              // a dynamic collider's body in the Box2D world
  std::unique_ptr<PlacedBox, PlacedBoxDeleter> box_;  // any other collider's box, kept by the system
  int proxyId_ = -1;                    // the body's box in the world's broad phase
  std::uint64_t placement_ = 0;         // a new number each time the collider enters the world
  BodyType bodyType_ = BodyType::Static;
  Vec2 placedAt_{};
  float placedAngle_ = 0.0f;
  Vec2 shapeSize_{};
  Vec2 shapeOffset_{};
  std::uint64_t seenStep_ = 0;
};

/// Runs Box2D in the engine's fixed steps: brings the world in line with the scene (bodies for the
/// effective colliders, none for the others, every body at its object's transform), steps it, then
/// delivers the contacts that began, skipping a pair whose collider went out of the world meanwhile
/// (for instance when an earlier contact handler deactivated its object). Changes to the world are made
/// only outside Box2D's callbacks: the listener only records pairs.
///
/// Only dynamic colliders (the hero) have bodies in the Box2D world. Box2D makes contacts only where a
/// body is dynamic, so every other collider is a box the system keeps itself, with the bounds Box2D's
/// broad phase would keep for it, and meets the dynamic bodies as Box2D's contact manager would: a
/// pair touches while its bounds overlap and b2TestOverlap holds for its two shapes. That gives the
/// same contacts, step for step, without re-inserting hundreds of moving boxes into Box2D's tree every
/// step.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  void fixedStep(Engine& engine, float step) override;
  std::size_t bodyCount() const;

 private:
  friend class BoxCollider;
  class Listener;
  void sync(Engine& engine);
  void place(BoxCollider& collider, BodyType type);
  void release(BoxCollider& collider);
  /// The pairs of a dynamic body and a kept box that began to touch at this step.
  std::vector<std::pair<WeakRef<BoxCollider>, WeakRef<BoxCollider>>> boxTouchesBegun();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<BoxCollider*> inWorld_;
  std::uint64_t step_ = 0;
  std::uint64_t placements_ = 0;
  /// The (dynamic, box) placements that touched at the last step, sorted.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;
};

}  // namespace quibo

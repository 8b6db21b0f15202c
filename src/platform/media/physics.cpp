#include "platform/media/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/internal/fat_bounds.h"

namespace quibo {

namespace {

BoxCollider* colliderOf(b2Fixture* fixture) { return reinterpret_cast<BoxCollider*>(fixture->GetUserData().pointer); }

}  // namespace

/// A collider that is not dynamic, as Box2D would hold it in a static body: its shape, its body's
/// transform and its broad-phase bounds.
struct PlacedBox {
  b2PolygonShape shape;
  b2Transform transform;
  b2AABB fat;
};

void PlacedBoxDeleter::operator()(PlacedBox* box) const { delete box; }

namespace {

/// Finds the broad-phase box of a body's only fixture.
struct ProxyOf {
  const b2BroadPhase* broadPhase;
  const b2Fixture* fixture;
  int found = -1;
  bool QueryCallback(int32 proxyId) {
    if (static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture != fixture) return true;
    found = proxyId;
    return false;
  }
};

}  // namespace

class PhysicsSystem::Listener : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    began.emplace_back(colliderOf(contact->GetFixtureA()), colliderOf(contact->GetFixtureB()));
  }
  std::vector<std::pair<WeakRef<BoxCollider>, WeakRef<BoxCollider>>> began;
};

BoxCollider::~BoxCollider() {
  if (system_) system_->release(*this);
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), listener_(std::make_unique<Listener>()) {
  world_->SetContactListener(listener_.get());
}

PhysicsSystem::~PhysicsSystem() {
  for (BoxCollider* c : inWorld_) {
    c->system_ = nullptr;
    c->body_ = nullptr;
    c->box_.reset();
  }
  world_->SetContactListener(nullptr);
}

float BoxCollider::worldBottom() const {
  const GameObject& object = gameObject();
  const float scaleY = object.lossyScale().y;
  return object.position().y + offset.y * scaleY - std::fabs(size.y * scaleY) * 0.5f;
}

float BoxCollider::worldTop() const { return worldBottom() + std::fabs(size.y * gameObject().lossyScale().y); }

std::size_t PhysicsSystem::bodyCount() const { return inWorld_.size(); }

void PhysicsSystem::release(BoxCollider& collider) {
  if (collider.body_) world_->DestroyBody(collider.body_);
  collider.body_ = nullptr;
  collider.box_.reset();
  collider.system_ = nullptr;
  std::erase(inWorld_, &collider);
}

void PhysicsSystem::place(BoxCollider& collider, BodyType type) {
  const GameObject& object = collider.gameObject();
  const Vec2 scale = object.lossyScale();
  const Vec2 shapeSize{std::fabs(collider.size.x * scale.x), std::fabs(collider.size.y * scale.y)};
  const Vec2 shapeOffset = collider.offset * scale;
  const Vec2 position = object.position();
  const float angle = object.rotation();
  // Box2D must never see a non-finite value: such a collider stays out of the world.
  for (float v : {shapeSize.x, shapeSize.y, shapeOffset.x, shapeOffset.y, position.x, position.y, angle})
    if (!std::isfinite(v)) {
      if (collider.isInWorld()) release(collider);
      return;
    }

  // Bodies never turn: a turned collider is a box whose corners are turned here, with the engine's
  // own rotation, so that no library sine or cosine (which may differ between builds in the last
  // bit) decides a contact. A new angle makes a new shape.
  if (collider.isInWorld() && (collider.bodyType_ != type || collider.shapeSize_ != shapeSize ||
                               collider.shapeOffset_ != shapeOffset || collider.placedAngle_ != angle)) {
    release(collider);
  }
  if (!collider.isInWorld()) {
    const Vec2 half{std::max(shapeSize.x * 0.5f, 1e-4f), std::max(shapeSize.y * 0.5f, 1e-4f)};
    b2Vec2 corners[4];
    const Vec2 signs[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
      const Vec2 corner = rotated(shapeOffset + half * signs[i], angle);
      corners[i].Set(corner.x, corner.y);
    }
    b2PolygonShape box;
    box.Set(corners, 4);
    if (type == BodyType::Dynamic) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(position.x, position.y);
      def.gravityScale = 0.0f;
      def.allowSleep = false;  // a body that the game moves by hand must keep making contacts
      b2Body* body = world_->CreateBody(&def);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.isSensor = true;  // contacts only: the world moves nothing
      fixture.density = 1.0f;
      fixture.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
      const b2Fixture* made = body->CreateFixture(&fixture);
      collider.body_ = body;
      const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
      ProxyOf proxy{&broadPhase, made};
      broadPhase.Query(&proxy, made->GetAABB(0));
      collider.proxyId_ = proxy.found;
    } else {
      // As a static body made at the position: its transform, and its box's bounds in the broad phase.
      std::unique_ptr<PlacedBox, PlacedBoxDeleter> placed(new PlacedBox);
      placed->shape = box;
      placed->transform.Set(b2Vec2(position.x, position.y), 0.0f);
      b2AABB bounds;
      placed->shape.ComputeAABB(&bounds, placed->transform, 0);
      placed->fat = freshFatBounds(bounds);
      collider.box_ = std::move(placed);
    }
    collider.system_ = this;
    collider.placement_ = ++placements_;
    collider.bodyType_ = type;
    collider.shapeSize_ = shapeSize;
    collider.shapeOffset_ = shapeOffset;
    collider.placedAt_ = position;
    collider.placedAngle_ = angle;
    inWorld_.push_back(&collider);
    return;
  }
  if (collider.placedAt_ != position) {
    if (collider.body_) {
      collider.body_->SetTransform(b2Vec2(position.x, position.y), 0.0f);
    } else {
      // As b2Body::SetTransform moves a static body: the new transform, its box's bounds moved.
      PlacedBox& placed = *collider.box_;
      placed.transform.Set(b2Vec2(position.x, position.y), 0.0f);
      b2AABB bounds;
      placed.shape.ComputeAABB(&bounds, placed.transform, 0);
      moveFatBounds(placed.fat, bounds);
    }
    collider.placedAt_ = position;
  }
}

void PhysicsSystem::sync(Engine& engine) {
  const std::uint64_t step = ++step_;
  for (BoxCollider* collider : engine.effectiveOf<BoxCollider>()) {
    const GameObject& object = collider->gameObject();
    bool leaving = false;  // an object that goes at the end of the frame touches nothing more
    for (const GameObject* o = &object; o && !leaving; o = o->parent()) leaving = o->isDestroyPending();
    if (leaving) continue;
    const Rigidbody* rigidbody = object.getComponent<Rigidbody>();
    place(*collider, rigidbody && rigidbody->enabledSelf() ? rigidbody->bodyType : BodyType::Static);
    if (collider->isInWorld()) collider->seenStep_ = step;
  }
  std::vector<BoxCollider*> gone;
  for (BoxCollider* c : inWorld_)
    if (c->seenStep_ != step) gone.push_back(c);
  for (BoxCollider* c : gone) release(*c);
}

std::vector<std::pair<WeakRef<BoxCollider>, WeakRef<BoxCollider>>> PhysicsSystem::boxTouchesBegun() {
  // What Box2D's contact manager finds at the start of a step, before it moves anything: a pair has a
  // contact while the broad-phase bounds of its boxes overlap, and touches while b2TestOverlap holds
  // (the same in either order of the two shapes); a touch begins when the pair did not touch at the
  // last step, or was not both in the world then.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<std::pair<WeakRef<BoxCollider>, WeakRef<BoxCollider>>> began;
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  for (BoxCollider* dynamic : inWorld_) {
    if (!dynamic->body_) continue;
    const b2AABB& dynamicFat = broadPhase.GetFatAABB(dynamic->proxyId_);
    const b2Shape* dynamicShape = dynamic->body_->GetFixtureList()->GetShape();
    const b2Transform& dynamicTransform = dynamic->body_->GetTransform();
    for (BoxCollider* other : inWorld_) {
      const PlacedBox* box = other->box_.get();
      if (!box || !b2TestOverlap(dynamicFat, box->fat)) continue;
      if (!b2TestOverlap(dynamicShape, 0, &box->shape, 0, dynamicTransform, box->transform)) continue;
      const std::pair key{dynamic->placement_, other->placement_};
      now.push_back(key);
      if (!std::binary_search(touching_.begin(), touching_.end(), key)) began.emplace_back(dynamic, other);
    }
  }
  std::sort(now.begin(), now.end());
  touching_ = std::move(now);
  return began;
}

void PhysicsSystem::fixedStep(Engine& engine, float step) {
  sync(engine);
  auto began = boxTouchesBegun();
  listener_->began.clear();
  // The dynamic bodies among themselves; a world without a body has nothing to step (a menu's).
  if (world_->GetBodyCount() > 0) world_->Step(step, 1, 1);
  began.insert(began.end(), listener_->began.begin(), listener_->began.end());
  listener_->began.clear();
  // Box2D reports the contacts of a step in an order that depends on the world's history (which
  // bodies came and went before): deliver them in the order their objects were made, earlier object
  // first, so that the same scene plays the same way whatever came before it.
  auto number = [](const WeakRef<BoxCollider>& c) { return c ? c->gameObject().creationNumber() : UINT64_MAX; };
  for (auto& [a, b] : began)
    if (number(b) < number(a)) std::swap(a, b);
  std::stable_sort(began.begin(), began.end(), [&](const auto& x, const auto& y) {
    return std::pair(number(x.first), number(x.second)) < std::pair(number(y.first), number(y.second));
  });
  for (auto& [a, b] : began) {
    // Each handler may switch colliders off or deactivate objects: look again before every delivery.
    if (!a || !b || !a->isEffective() || !b->isEffective()) continue;
    engine.deliverContact(a->gameObject(), b->gameObject());
  }
}

}  // namespace quibo

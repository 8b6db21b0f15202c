/*
 * Keeps a tree of objects whose world transforms are worked out on demand by walking up the
 * parents, and tells components when their effective state changes. Activation, attaching and
 * reparenting all end in refreshComponent, which compares the wanted state with isEnabledNow_ and
 * calls a hook on a difference, so a repeated refresh delivers nothing twice. Until awake_ is set,
 * these paths just record flags and links and run no hooks.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace quibo {

namespace {
// A zero scale gives 0 instead of infinity, so a flattened axis maps back to coordinate 0.
float safeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
}  // namespace

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then own components, so that no component outlives the objects it may point at.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_.sceneChanged();
  if (awake_) refreshEffective();
}

void GameObject::refreshComponent(Component& c) {
  bool leaving = false;
  // A pending destroy on any ancestor counts too, so components below a dying parent are disabled
  // although their own flags still say active.
  for (const GameObject* o = this; o && !leaving; o = o->parent_) leaving = o->destroyPending_;
  const bool effective = c.isEffective() && !leaving;
  if (effective == c.isEnabledNow_) return;
  // Stored before the hook runs, so a refresh started from inside the hook finds the state settled
  // and does not deliver it again.
  c.isEnabledNow_ = effective;
  if (effective) {
    c.enabled();
  } else {
    c.disabled();
    if (!activeInHierarchy()) c.stopAllTasks();  // a deactivated object's tasks end
  }
}

void GameObject::refreshEffective() {
  // Snapshots: a hook may add components or reparent objects.
  std::vector<Component*> own;
  for (auto& c : components_) own.push_back(c.get());
  for (Component* c : own) refreshComponent(*c);
  std::vector<WeakRef<GameObject>> kids;
  for (auto& c : children_) kids.emplace_back(c.get());
  // A child destroyed by a hook reads as null here, and one moved elsewhere has another parent;
  // both are skipped.
  for (auto& k : kids)
    if (k && k->parent_ == this) k->refreshEffective();
}

void GameObject::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  engine_.sceneChanged();
  if (awake_) {
    c.wasCreated_ = true;
    c.created();
    refreshComponent(c);
  }
}

Vec2 GameObject::transformPoint(Vec2 local) const {
  // Scale, then rotate, then translate: local (1, 0) with scale 2, rotation 90 and position (5, 0)
  // becomes (2, 0), (0, 2), (5, 2).
  const Vec2 inParent = localPosition_ + rotated(local * localScale_, localRotation_);
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec2 GameObject::inverseTransformPoint(Vec2 world) const {
  const Vec2 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
  const Vec2 unrotated = rotated(inParent - localPosition_, -localRotation_);
  return {unrotated.x * safeInverse(localScale_.x), unrotated.y * safeInverse(localScale_.y)};
}

Vec2 GameObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void GameObject::setPosition(Vec2 world) { localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world; }

float GameObject::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void GameObject::setRotation(float worldDegrees) {
  // The difference is not wrapped: 10 under a parent at 350 is stored as -340.
  localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec2 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (const GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // World values are read through parent_, so they must be taken before the move.
  const Vec2 worldPosition = position();
  const float worldRotation = rotation();
  const Vec2 worldScale = lossyScale();
  engine_.adopt(engine_.detach(*this), parent);
  if (keepWorld) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vec2 parentScale = parent ? parent->lossyScale() : Vec2{1.0f, 1.0f};
    // World scale 6 under a parent scaled 2 becomes local 3; under a parent scaled 0 it becomes 0,
    // and the world scale is lost.
    localScale_ = {worldScale.x * safeInverse(parentScale.x), worldScale.y * safeInverse(parentScale.y)};
  }
  if (awake_) refreshEffective();
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

GameObject* GameObject::findInSubtree(std::string_view name) {
  if (name_ == name) return this;
  for (const auto& c : children_)
    if (GameObject* found = c->findInSubtree(name)) return found;
  return nullptr;
}

}  // namespace quibo

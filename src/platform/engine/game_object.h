#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/tracked.h"

namespace quibo {

class Engine;

/// An object of the scene: a name, a tag, an active flag, a transform in a hierarchy, and components.
/// Objects are made by Engine::createObject and owned by the engine (roots) or their parent (children).
class GameObject : public Tracked {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  /// Counts the objects its engine made before this one: what came first, independent of where
  /// memory or a library put anything.
  std::uint64_t creationNumber() const { return creationNumber_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  /// Own flag, and the flag as seen through the parents. Changing it delivers enabled/disabled to every
  /// component whose effective state changes, parents before children.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Transform. Rotation is about z in degrees, counter-clockwise.
  Vec2 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec2 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec2 localScale() const { return localScale_; }
  void setLocalScale(Vec2 s) { localScale_ = s; }
  Vec2 position() const;
  void setPosition(Vec2 world);
  float rotation() const;
  void setRotation(float worldDegrees);
  /// Product of the scales up the hierarchy (rotation ignored, as for sprites and boxes).
  Vec2 lossyScale() const;
  Vec2 transformPoint(Vec2 local) const;
  Vec2 inverseTransformPoint(Vec2 world) const;

  GameObject* parent() const { return parent_; }
  /// Moves this object under `parent` (nullptr: to the scene's roots). With keepWorld the world
  /// position, rotation and scale stay as they are; otherwise the local values do.
  void setParent(GameObject* parent, bool keepWorld = true);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject& child(std::size_t index) const { return *children_.at(index); }
  /// The first direct child with that name, or nullptr.
  GameObject* findChild(std::string_view name) const;
  /// The first object with that name in this subtree (this object included), depth first.
  GameObject* findInSubtree(std::string_view name);

  template <typename T, typename... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    // A hook that no class between Component and T declares is Component's own, which does nothing.
    component->ticksPhysics_ = !std::is_same_v<decltype(&T::physicsTick), void (Component::*)()>;
    component->ticksFrames_ = !std::is_same_v<decltype(&T::frameTick), void (Component::*)()>;
    attach(std::move(component));
    return ref;
  }
  template <typename T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if constexpr (std::is_final_v<T>) {
        // Only an object of exactly T is a T: comparing its type says so sooner than a cast.
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* typed = dynamic_cast<T*>(c.get())) {
        return typed;
      }
    }
    return nullptr;
  }
  template <typename T>
  T* getComponentInChildren() {
    if (auto* own = getComponent<T>()) return own;
    for (const auto& c : children_)
      if (auto* found = c->getComponentInChildren<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Engine& engine() const { return engine_; }
  bool isDestroyPending() const { return destroyPending_; }
  /// True once the object has come to life (its components got `created`).
  bool isAwake() const { return awake_; }

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> component);
  friend class Component;
  /// Delivers enabled/disabled to this subtree's components whose effective state no longer matches.
  void refreshEffective();
  void refreshComponent(Component& component);

  Engine& engine_;
  std::string name_;
  std::uint64_t creationNumber_ = 0;
  std::string tag_;
  bool activeSelf_ = true;
  bool awake_ = false;
  bool destroyPending_ = false;
  bool survivesLoad_ = false;
  Vec2 localPosition_{};
  float localRotation_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace quibo

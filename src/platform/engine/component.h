#pragma once

#include <functional>
#include <string>

#include "platform/engine/task.h"
#include "platform/engine/tracked.h"

namespace quibo {

class Engine;
class GameObject;

/// A behaviour attached to one GameObject. Every hook is optional; the engine calls them in the order
/// that Engine documents:
///   created   once, when the object comes to life (scene built, prefab instantiated, or the
///             component added to a living object), before the first `enabled`;
///   enabled   each time the component becomes effective (its own flag and its object active in the
///             hierarchy);
///   started   once, before the first fixed or frame tick after it was first enabled;
///   physicsTick / frameTick   each fixed step / each frame while effective;
///   contact   when its object's collider begins touching another object's;
///   disabled  each time it stops being effective (also before `destroyed`);
///   destroyed once, at the end of the frame in which its object was destroyed, or at a scene load.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  virtual void created() {}
  virtual void enabled() {}
  virtual void started() {}
  virtual void frameTick() {}
  virtual void physicsTick() {}
  virtual void disabled() {}
  virtual void destroyed() {}
  virtual void contact(GameObject& /*other*/) {}

  GameObject& gameObject() const { return *owner_; }
  Engine& engine() const;

  /// The component's own switch; it is effective only while this is on and its object is active.
  bool enabledSelf() const { return enabledSelf_; }
  void setEnabled(bool on);
  bool isEffective() const;

  /// Runs `method` on this component once, `delay` seconds of scaled time from now.
  template <typename T>
  void invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    scheduleCall([self, method] { (self->*method)(); }, delay);
  }
  void scheduleCall(std::function<void()> call, float delay);
  /// Cancels every timed call of this component that has not run yet.
  void cancelInvoke();

  /// Starts a resumable task owned by this component: it runs at once up to its first wait, and ends
  /// when the component is destroyed or its object is deactivated.
  void startTask(Task task);
  void stopAllTasks();

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabledSelf_ = true;
  bool wasCreated_ = false;
  bool wasStarted_ = false;
  bool isEnabledNow_ = false;  // the last of enabled/disabled that was delivered
  // Whether the component's class has a physicsTick / frameTick of its own (GameObject::addComponent
  // tells): the engine's tick walks pass by the components whose hook would do nothing.
  bool ticksPhysics_ = true;
  bool ticksFrames_ = true;
};

}  // namespace quibo

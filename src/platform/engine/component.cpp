/*
 * Ties a component to the engine through its owning object. Timed calls and tasks go to the
 * engine's queues with this component as their key, and the destructor withdraws them by that key.
 * Scheduling needs an owner, while the destructor, setEnabled and isEffective also work without
 * one.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace quibo {

Component::~Component() {
  if (!owner_) return;
  // Tasks and timed calls end with their component.
  owner_->engine().tasks().stopAll(*this);
  owner_->engine().timedCalls().cancel(*this);
}

Engine& Component::engine() const { return owner_->engine(); }

bool Component::isEffective() const {
  return owner_ && owner_->isAwake() && enabledSelf_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  // Repeating the current value leaves the scene version alone, so cached component lists stay
  // valid.
  if (enabledSelf_ == on) return;
  enabledSelf_ = on;
  if (owner_) owner_->engine().sceneChanged();
  if (owner_ && owner_->isAwake()) owner_->refreshComponent(*this);
}

void Component::scheduleCall(std::function<void()> call, float delay) {
  Engine& e = engine();
  e.timedCalls().schedule(*this, std::move(call), e.time().time() + static_cast<double>(delay));
}

void Component::cancelInvoke() { engine().timedCalls().cancel(*this); }

void Component::startTask(Task task) {
  Engine& e = engine();
  e.tasks().start(*this, std::move(task), e.time().time(), e.time().tickCount());
}

void Component::stopAllTasks() { engine().tasks().stopAll(*this); }

}  // namespace quibo

#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tracked.h"
#include "platform/platform_context.h"

namespace quibo {

/// Base of a component that exists once per class T (T derives from Singleton<T>) and is reached
/// through T::Instance(). At creation it registers itself; a persistent one also survives scene loads,
/// and any later persistent copy is destroyed with its object while the first one lives.
template <typename T>
class Singleton : public Component {
 public:
  /// The registered component of class T; nullptr before any was created or once it was destroyed.
  static T* Instance() { return instance().get(); }

  void created() override {
    T* self = static_cast<T*>(this);
    if (isPersistant) {
      if (instance()) {
        engine().destroy(gameObject());  // the earlier instance stays registered
        return;
      }
      instance() = self;
      engine().dontDestroyOnLoad(gameObject());
      return;
    }
    instance() = self;
  }

  /// Scene setting: this component is to be the application-wide instance.
  void setPersistant(bool persistent) { isPersistant = persistent; }

 private:
  // One slot per class and session.
  struct Slot {
    WeakRef<T> instance;
  };
  static WeakRef<T>& instance() { return platform().sessionState<Slot>().instance; }
  bool isPersistant = false;
};

}  // namespace quibo

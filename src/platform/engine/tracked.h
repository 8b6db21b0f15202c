#pragma once

#include <memory>

namespace quibo {

/// Base of everything that a weak reference can point at. When the object dies, every WeakRef to it
/// reads as empty, so that code holding a reference across frames can test liveness.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<Tracked*>(this)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { *life_ = nullptr; }

 private:
  template <typename T>
  friend class WeakRef;
  std::shared_ptr<Tracked*> life_;
};

/// A reference that becomes empty when its target is destroyed.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* target) : life_(target ? target->Tracked::life_ : nullptr) {}  // NOLINT: implicit by design

  /// The target, or nullptr once it has been destroyed (or was never set).
  T* get() const { return life_ && *life_ ? static_cast<T*>(*life_) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::shared_ptr<Tracked*> life_;
};

}  // namespace quibo

#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/stats.h"
#include "platform/engine/task_runner.h"
#include "platform/engine/time.h"
#include "platform/engine/timed_calls.h"

namespace quibo {

/// Builds the objects of a scene with Engine::createObject.
using SceneBuilder = std::function<void(Engine&)>;
/// A template object: builds a fresh object tree and returns its root. Every clone is built anew, so
/// a clone's fields refer to the clone's own children.
using Prefab = std::function<GameObject&(Engine&)>;

/// Owns the scene's objects and runs the frames. A frame (runFrame) runs the ticks that the measured
/// time since the last frame makes due (Time::kTick each, at most Time::kMaxTicksPerFrame), then
/// draws once. One tick (runTick), in this order:
///   1. pump events: each system's pumpEvents feeds this tick's input (and a script's, if set); the
///      first tick of a frame takes everything that arrived before it;
///   2. `started` for every effective component that has not started yet;
///   3. fixed steps: the tick's scaled time goes into an accumulator; for each whole step of
///      Time::kFixedStep (at most Time::kMaxStepsPerFrame): `physicsTick` on every effective
///      component, then each system's fixedStep (colliders follow their objects, the world steps,
///      new contacts reach `contact` on both objects' components);
///   4. `frameTick` on every effective component;
///   5. tasks whose wait is over resume; timed calls that are due run;
///   6. (once a frame, after its ticks) each system renders;
///   7. end of tick: destroyed objects go (`disabled` then `destroyed`, children before parents);
///      a requested scene load happens: the objects that do not survive go, the new scene is built,
///      its components get `created`, then the effective ones `enabled`.
/// Walks over the tree in steps 2 to 6 visit the objects that existed when the step began; objects
/// created meanwhile join from the next step, and nothing is removed before step 7, so no hook ever
/// sees a half-changed tree. Objects are visited depth first, parents before children, in creation order.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Scenes.
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const { return scenes_.contains(std::string(name)); }
  /// Replaces the current scene with `name` at the end of this frame. Returns false for an unknown name.
  bool loadScene(std::string_view name);
  /// Loads `name` at once; for start-up and tests, outside a frame.
  bool loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  /// Keeps a root object (and its subtree) alive through scene loads.
  void dontDestroyOnLoad(GameObject& object);

  // Objects.
  /// A new object under `parent` (nullptr: a root). Made while a scene or prefab is being built, it
  /// comes to life with the rest of that build; otherwise at once.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  /// Builds a clone of `prefab`, places it at `position` and `rotation` (world), under `parent`.
  GameObject& instantiate(const Prefab& prefab, Vec2 position, float rotation, GameObject* parent = nullptr);
  /// Destroys `object` and its subtree at the end of the frame in which `delay` seconds have passed.
  void destroy(GameObject& object, float delay = 0.0f);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// The first active object with that name, searched depth first.
  GameObject* find(std::string_view name) const;
  /// Every active object with that tag, depth first.
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  /// Every object (active or not), depth first.
  void forEachObject(const std::function<void(GameObject&)>& visit) const;
  /// The effective components of type T (their own flag on, their object and its parents awake and
  /// active), depth first, parents before children, in creation order: the list a system walks
  /// instead of every component. Kept from call to call and made again only after the scene changed
  /// (an object made, moved, activated or gone, a component added or switched); valid until then.
  template <typename T>
  const std::vector<T*>& effectiveOf() const {
    auto& slot = typedLists_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<TypedList<T>>();
    auto& list = static_cast<TypedList<T>&>(*slot);
    if (list.version != sceneVersion_) {
      list.items.clear();
      for (Component* c : effectiveComponents()->all)
        if (auto* typed = dynamic_cast<T*>(c)) list.items.push_back(typed);
      list.version = sceneVersion_;
    }
    return list.items;
  }
  template <typename T>
  T* findComponent() const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
      if (!found) found = o.getComponent<T>();
    });
    return found;
  }

  // Frame.
  /// Runs one frame: `measuredSeconds` of real time have passed since the last one (a fixed value
  /// when headless); the ticks they make due run, then the systems draw.
  void runFrame(float measuredSeconds);
  /// Runs one tick and draws nothing: for a replay checked as fast as the machine allows.
  void runTick();
  /// Sets the scaled clock, the time scale and the pause as a recorded run found them at its start,
  /// so that a replay's arithmetic on them rounds as the recording's did. Outside a tick only.
  void restoreClock(double scaledTime, float timeScale, bool paused);
  void addSystem(EngineSystem& system) { systems_.push_back(&system); }
  void removeSystem(EngineSystem& system);
  template <typename T>
  T* system() const {
    for (EngineSystem* s : systems_)
      if (auto* typed = dynamic_cast<T*>(s)) return typed;
    return nullptr;
  }
  /// Delivers a contact between two objects to the components of both (called by the physics system).
  void deliverContact(GameObject& a, GameObject& b);

  /// Ask the frame loop to stop after this frame; the quit handlers run once, in the order added.
  void requestQuit();
  bool isQuitRequested() const { return quitRequested_; }
  void onQuit(std::function<void()> handler) { quitHandlers_.push_back(std::move(handler)); }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Stats& stats() { return stats_; }
  const Stats& stats() const { return stats_; }
  /// Tells the frame being run how long it waited to show the frame (the render step times its
  /// present, which may wait for the display's refresh): that wait is not the frame's work.
  void presentTook(float milliseconds) { presentMs_ += milliseconds; }
  TaskRunner& tasks() { return tasks_; }
  TimedCalls& timedCalls() { return timedCalls_; }

 private:
  friend class GameObject;
  friend class Component;
  struct DelayedDestroy {
    WeakRef<GameObject> object;
    double due;
  };

  struct TypedListBase {
    virtual ~TypedListBase() = default;
    std::uint64_t version = ~std::uint64_t{0};
  };
  template <typename T>
  struct TypedList : TypedListBase {
    std::vector<T*> items;
  };
  /// The effective components as of scene version `version`, and of them those with a physicsTick or
  /// a frameTick of their own.
  struct EffectiveComponents {
    std::uint64_t version = 0;
    std::vector<Component*> all;
    std::vector<Component*> physicsTicking;
    std::vector<Component*> frameTicking;
  };
  using ComponentSnapshot = std::shared_ptr<const EffectiveComponents>;

  /// The effective components as the scene is now; a step walks the snapshot it took at its start, so
  /// what the step's hooks change joins from the next step.
  ComponentSnapshot effectiveComponents() const;
  void sceneChanged() { ++sceneVersion_; }
  static void collectEffective(const GameObject& o, std::vector<Component*>& out);
  static void walk(GameObject& o, const std::function<void(GameObject&)>& visit);
  void wake(GameObject& root);
  void destroyNow(GameObject& object);
  void finishFrame();
  void drainDestroyQueue();
  void performSceneLoad(const std::string& name);
  std::unique_ptr<GameObject> detach(GameObject& object);
  void adopt(std::unique_ptr<GameObject> object, GameObject* parent);

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> pendingWake_;
  int buildDepth_ = 0;
  std::vector<WeakRef<GameObject>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::function<void()>> quitHandlers_;
  bool quitRequested_ = false;
  double physicsAccumulator_ = 0.0;
  double tickAccumulator_ = 0.0;
  std::uint64_t objectsMade_ = 0;
  std::uint64_t sceneVersion_ = 0;
  mutable ComponentSnapshot effective_;
  // The version of the last snapshot whose components had all started: its start walk is over.
  std::uint64_t allStartedIn_ = ~std::uint64_t{0};
  mutable std::unordered_map<std::type_index, std::unique_ptr<TypedListBase>> typedLists_;
  float presentMs_ = 0.0f;
  std::chrono::steady_clock::time_point lastFrameStarted_;
  Time time_;
  Input input_;
  Stats stats_;
  TaskRunner tasks_;
  TimedCalls timedCalls_;
};

}  // namespace quibo

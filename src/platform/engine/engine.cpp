/*
 * Keeps the object tree, turns measured time into ticks and delivers the component hooks.
 * Structural changes raise sceneVersion_, which tells the cached component lists to be rebuilt.
 * Objects made during a build wait in pendingWake_ until the outermost build ends. Destroy and
 * loadScene requests are only noted, and finishFrame carries them out after the tick's hooks,
 * tasks and timed calls.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>

namespace quibo {

Engine::Engine() = default;

Engine::~Engine() {
  // Objects go first: their components' destructors still reach the task runner and timed calls.
  while (!roots_.empty()) {
    // Each root leaves the list before its destructor runs, so code reached from there does not
    // find a half-destroyed root in it.
    std::unique_ptr<GameObject> last = std::move(roots_.back());
    roots_.pop_back();
  }
}

void Engine::registerScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::loadScene(std::string_view name) {
  if (!hasScene(name)) return false;
  // Only one request is held: a later call before finishFrame replaces the earlier name.
  pendingScene_ = std::string(name);
  return true;
}

bool Engine::loadSceneNow(std::string_view name) {
  if (!hasScene(name)) return false;
  performSceneLoad(std::string(name));
  drainDestroyQueue();
  return true;
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  // Only a root survives on its own; a child is lifted to the roots first, keeping its world place.
  if (object.parent()) object.setParent(nullptr, true);
  object.survivesLoad_ = true;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  object->creationNumber_ = objectsMade_++;
  GameObject& ref = *object;
  adopt(std::move(object), parent);
  if (buildDepth_ > 0) {
    // Only the top of a new subtree is queued, because wake goes down to its children; an object
    // under a sleeping parent wakes with that parent.
    if (!parent || parent->isAwake()) pendingWake_.push_back(&ref);
  } else if (!parent || parent->isAwake()) {
    ref.awake_ = true;  // no components yet: nothing to deliver
    sceneChanged();
  }
  return ref;
}

GameObject& Engine::instantiate(const Prefab& prefab, Vec2 position, float rotation, GameObject* parent) {
  ++buildDepth_;
  GameObject& root = prefab(*this);
  --buildDepth_;
  root.setParent(parent, false);
  root.setPosition(position);
  root.setRotation(rotation);
  // Only the outermost build wakes its objects; a prefab built inside a scene builder leaves them
  // queued for the scene load. Parent and placement are set by now, so created hooks see them.
  if (buildDepth_ == 0) {
    std::vector<GameObject*> toWake;
    // The queue is emptied first, since a created hook may instantiate another prefab and fill it
    // again.
    toWake.swap(pendingWake_);
    for (GameObject* o : toWake) wake(*o);
    for (GameObject* o : toWake) o->refreshEffective();
  }
  return root;
}

void Engine::destroy(GameObject& object, float delay) {
  if (delay > 0.0f) {
    // The entry holds a weak reference, so an object that goes earlier by another path is just
    // dropped from the list. A delay of 2 asked for at time 10 falls due at 12.
    delayedDestroys_.push_back({&object, time_.time() + static_cast<double>(delay)});
    return;
  }
  // The flag keeps an object from being queued twice.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.emplace_back(&object);
}

void Engine::wake(GameObject& root) {
  if (!root.awake_) {
    root.awake_ = true;
    sceneChanged();
    // The walk uses a copy, so a created hook that adds a component to this object cannot
    // invalidate it.
    std::vector<Component*> own;
    for (auto& c : root.components_) own.push_back(c.get());
    for (Component* c : own) {
      if (c->wasCreated_) continue;
      c->wasCreated_ = true;
      c->created();
    }
  }
  // Children are visited even when the root was awake already, which reaches any sleeping ones
  // below it.
  std::vector<GameObject*> kids;
  for (auto& c : root.children_) kids.push_back(c.get());
  for (GameObject* k : kids) wake(*k);
}

std::unique_ptr<GameObject> Engine::detach(GameObject& object) {
  // The object must be in its parent's list or in roots_, as the search result is used directly.
  // The caller receives ownership, and dropping the returned pointer frees the whole subtree.
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  object.parent_ = nullptr;
  sceneChanged();
  return owned;
}

void Engine::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  object->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  sceneChanged();
}

void Engine::destroyNow(GameObject& object) {
  // Children first (they may refer to their parent), each with `disabled` before `destroyed`; the
  // children stay attached until their parent goes.
  object.destroyPending_ = true;
  std::vector<WeakRef<GameObject>> kids;
  for (auto& c : object.children_) kids.emplace_back(c.get());
  for (auto& k : kids)
    if (k) destroyNow(*k);
  std::vector<Component*> own;
  for (auto& c : object.components_) own.push_back(c.get());
  for (Component* c : own) {
    if (c->isEnabledNow_) {
      c->isEnabledNow_ = false;
      c->disabled();
    }
  }
  for (Component* c : own)
    if (c->wasCreated_) c->destroyed();
  // A child whose parent is going too stays attached and is freed with it; otherwise the object is
  // detached and freed at the end of this block.
  if (!object.parent_ || !object.parent_->destroyPending_) {
    std::unique_ptr<GameObject> gone = detach(object);
  }
}

void Engine::finishFrame() {
  // Calling destroy without a delay only appends to destroyQueue_, so this list does not change
  // while it is being filtered.
  std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
    if (!d.object) return true;
    if (d.due > time_.time()) return false;
    destroy(*d.object);
    return true;
  });
  drainDestroyQueue();
  if (!pendingScene_.empty()) {
    std::string name;
    // The request is cleared before the load, so a loadScene call from the new scene's hooks
    // survives until the next finishFrame.
    name.swap(pendingScene_);
    performSceneLoad(name);
    drainDestroyQueue();  // what the new scene's creation hooks destroyed goes within this frame too
  }
}

void Engine::drainDestroyQueue() {
  // A destroyed hook may destroy more objects: drain until nothing is left.
  while (!destroyQueue_.empty()) {
    std::vector<WeakRef<GameObject>> batch;
    // Hooks append to destroyQueue_ while the batch is walked, hence the swap. The weak references
    // skip objects already freed along with a parent.
    batch.swap(destroyQueue_);
    for (auto& ref : batch)
      if (ref) destroyNow(*ref);
  }
}

void Engine::performSceneLoad(const std::string& name) {
  // The leaving roots are gathered first because destroyNow takes them out of roots_.
  std::vector<WeakRef<GameObject>> leaving;
  for (auto& root : roots_)
    if (!root->survivesLoad_) leaving.emplace_back(root.get());
  for (auto& ref : leaving)
    if (ref) destroyNow(*ref);

  ++buildDepth_;
  // The name must be registered, since at() throws otherwise; both load functions check it with
  // hasScene.
  scenes_.at(name)(*this);
  --buildDepth_;
  std::vector<GameObject*> toWake;
  toWake.swap(pendingWake_);
  for (GameObject* o : toWake) wake(*o);
  for (GameObject* o : toWake) o->refreshEffective();

  sceneName_ = name;
  time_.sceneLoadTime_ = time_.time_;
  // Leftover time from the old scene must not give the new one an early fixed step.
  physicsAccumulator_ = 0.0;
  stats_.increment("sceneLoads");
  stats_.sceneLoaded(name, time_.frameCount());
  for (EngineSystem* s : systems_) s->sceneLoaded(*this);
}

void Engine::collectEffective(const GameObject& o, std::vector<Component*>& out) {
  // A sleeping or inactive object cuts off its whole subtree.
  if (!o.awake_ || !o.activeSelf_) return;
  for (auto& c : o.components_)
    if (c->enabledSelf_) out.push_back(c.get());
  for (auto& child : o.children_) collectEffective(*child, out);
}

Engine::ComponentSnapshot Engine::effectiveComponents() const {
  // Used several times a tick: walked again only when the scene changed since the last walk.
  if (!effective_ || effective_->version != sceneVersion_) {
    auto out = std::make_shared<EffectiveComponents>();
    out->version = sceneVersion_;
    out->all.reserve(effective_ ? effective_->all.size() : 0);
    for (auto& root : roots_) collectEffective(*root, out->all);
    for (Component* c : out->all) {
      if (c->ticksPhysics_) out->physicsTicking.push_back(c);
      if (c->ticksFrames_) out->frameTicking.push_back(c);
    }
    // A walk still holding the former snapshot keeps it alive; replacing effective_ drops just one
    // reference to it.
    effective_ = std::move(out);
  }
  return effective_;
}

void Engine::runFrame(float measuredSeconds) {
  const auto started = std::chrono::steady_clock::now();
  // The first frame has no predecessor to measure from. The interval is filed under the earlier
  // frame's number, as the count is raised below.
  if (time_.frameCount_ > 0)
    stats_.frameInterval(time_.frameCount_, std::chrono::duration<float, std::milli>(started - lastFrameStarted_).count());
  lastFrameStarted_ = started;
  presentMs_ = 0.0f;
  ++time_.frameCount_;
  // Measured time that is within a hair of a whole tick counts as one: a display's frame times
  // (1/30 s written as 0.0333333) fall just short of their ticks.
  constexpr double kSlack = 1e-5;
  tickAccumulator_ += std::max(0.0, static_cast<double>(measuredSeconds));
  int due = 0;
  while (tickAccumulator_ + kSlack >= Time::kTick && due < Time::kMaxTicksPerFrame) {
    // A tick granted through the slack leaves the accumulator slightly negative, so the borrowed
    // time is paid back by later frames.
    tickAccumulator_ -= Time::kTick;
    ++due;
  }
  if (tickAccumulator_ + kSlack >= Time::kTick) tickAccumulator_ = 0.0;  // drop what a long frame left
  // A quit request skips the remaining ticks, but the frame is still drawn.
  for (int i = 0; i < due && !quitRequested_; ++i) runTick();

  for (EngineSystem* s : systems_) s->render(*this);

  const std::chrono::duration<float, std::milli> took = std::chrono::steady_clock::now() - started;
  stats_.frameTook(time_.frameCount(), took.count(), std::max(0.0f, took.count() - presentMs_));
}

void Engine::runTick() {
  time_.beginTick();
  input_.beginFrame();
  for (EngineSystem* s : systems_) s->pumpEvents(*this);

  // Once every component of a snapshot has started, its later ticks need not look at each again (a
  // component that could not start yet was made ineffective, which is a change of the scene).
  const ComponentSnapshot starting = effectiveComponents();
  if (starting->version != allStartedIn_) {
    bool allStarted = true;
    for (Component* c : starting->all) {
      if (c->wasStarted_) continue;
      // A started hook earlier in this walk may have switched this component off; it stays
      // unstarted and is looked at again in a later tick.
      if (!c->isEffective()) {
        allStarted = false;
        continue;
      }
      c->wasStarted_ = true;
      c->started();
    }
    if (allStarted) allStartedIn_ = starting->version;
  }

  physicsAccumulator_ += time_.deltaTime_;
  int steps = 0;
  constexpr double kStep = Time::kFixedStep;
  // The small tolerance lets a sum that rounding left just short of a whole step count as one.
  while (physicsAccumulator_ + 1e-9 >= kStep) {
    if (steps == Time::kMaxStepsPerFrame) {
      physicsAccumulator_ = 0.0;  // drop the rest of a long tick
      break;
    }
    physicsAccumulator_ -= kStep;
    ++steps;
    time_.inFixedStep_ = true;
    // Taken anew for each step, so changes made by the previous step count. Components that have
    // not started yet are passed over until a later tick has called their started hook.
    const ComponentSnapshot stepping = effectiveComponents();
    for (Component* c : stepping->physicsTicking)
      if (c->wasStarted_ && c->isEffective()) c->physicsTick();
    for (EngineSystem* s : systems_) s->fixedStep(*this, Time::kFixedStep);
    time_.inFixedStep_ = false;
  }

  const ComponentSnapshot ticking = effectiveComponents();
  for (Component* c : ticking->frameTicking)
    if (c->wasStarted_ && c->isEffective()) c->frameTick();

  // Both run before finishFrame, so whatever they destroy goes in this same tick.
  tasks_.resumeDue(time_.time(), time_.tickCount());
  timedCalls_.runDue(time_.time());

  finishFrame();
}

void Engine::restoreClock(double scaledTime, float timeScale, bool paused) {
  time_.time_ = scaledTime;
  time_.sceneLoadTime_ = scaledTime;
  // Scale and pause go into the pending fields while the clock is set directly; a negative scale
  // becomes 0.
  time_.pendingTimeScale_ = timeScale < 0.0f ? 0.0f : timeScale;
  time_.pendingPaused_ = paused;
}

void Engine::removeSystem(EngineSystem& system) { std::erase(systems_, &system); }

void Engine::deliverContact(GameObject& a, GameObject& b) {
  auto deliver = [](GameObject& self, GameObject& other) {
    std::vector<Component*> own;
    for (auto& c : self.components_) own.push_back(c.get());
    for (Component* c : own)
      if (c->wasStarted_ && c->isEffective()) c->contact(other);
  };
  WeakRef<GameObject> second = &b;
  WeakRef<GameObject> first = &a;
  deliver(a, b);
  // The first delivery runs arbitrary hooks, so both objects are checked again before the second.
  if (second && first) deliver(b, a);
}

void Engine::requestQuit() {
  if (quitRequested_) return;
  // Set before the handlers run, so a handler that calls requestQuit returns at once instead of
  // starting them over.
  quitRequested_ = true;
  for (auto& handler : quitHandlers_) handler();
}

GameObject* Engine::find(std::string_view name) const {
  GameObject* found = nullptr;
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    // An inactive object hides its subtree from the search. Whether an object is awake is not
    // checked, so those of an unfinished build can be found too.
    if (found || !o.activeSelf_) return;
    if (o.name_ == name) {
      found = &o;
      return;
    }
    for (auto& c : o.children_) visit(*c);
  };
  for (auto& root : roots_) visit(*root);
  return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    if (!o.activeSelf_) return;
    if (o.tag_ == tag) out.push_back(&o);
    for (auto& c : o.children_) visit(*c);
  };
  for (auto& root : roots_) visit(*root);
  return out;
}

void Engine::walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
  visit(o);
  for (auto& c : o.children_) walk(*c, visit);
}

// The visitor must not add or remove roots, or siblings of the visited object: the lists are
// walked in place, without a copy.
void Engine::forEachObject(const std::function<void(GameObject&)>& visit) const {
  for (auto& root : roots_) walk(*root, visit);
}

}  // namespace quibo

/*
 * Checks when the engine calls a component's hooks and how objects enter, leave and move about the
 * scene. A typical test registers a scene under the name "Main" with a lambda that builds its
 * objects, loads it at once, and then advances frames by hand. Recorder components append
 * "name:hook" lines to a shared log, and comparing the whole log pins down both the order of the
 * calls and the absence of others. The log is declared before the engine, so it outlives the
 * components that write to it. Clearing it between phases limits a check to what happened since.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"

namespace quibo {
namespace {

using testing::Recorder;
using testing::runFrames;

// Keeps the lines that end in ":" plus the hook, in their original order, so a test can check one
// hook without fixing how it interleaves with others. With "destroyed", "c:destroyed" stays and
// "c:frameTick" goes. A line with text after the hook, such as "hero:contact wall", does not match
// "contact".
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& line : log)
    if (line.ends_with(":" + hook)) out.push_back(line);
  return out;
}

TEST(Lifecycle, SceneLoadCreatesAllBeforeEnablingAndStartsBeforeTheFirstTick) {
  std::vector<std::string> log;
  Engine engine;
  engine.registerScene("Main", [&](Engine& e) {
    GameObject& a = e.createObject("a");
    a.addComponent<Recorder>(log, "a");
    GameObject& b = e.createObject("b", &a);
    b.addComponent<Recorder>(log, "b");
    GameObject& off = e.createObject("off");
    off.addComponent<Recorder>(log, "off");
    // Switched off after its component was added but still inside the scene's lambda. It logs
    // "created" but neither "enabled" nor "disabled", which shows that enabling waits until the
    // whole scene is built.
    off.setActive(false);
  });
  engine.loadSceneNow("Main");
  // Grouped by hook, not by object: b already exists when a is enabled, so an enabled hook can
  // rely on its neighbours having been created.
  EXPECT_EQ(log, (std::vector<std::string>{"a:created", "b:created", "off:created", "a:enabled", "b:enabled"}));
  log.clear();
  // Two ticks: the first starts everything; in the second the scaled time holds a whole fixed step.
  engine.runFrame(2.0f / 60.0f);
  // One tick is 1/60 s, about 0.0167 s, which is short of the 0.02 s fixed step. Two ticks make
  // 0.033 s, so the only physics step falls in the second, ahead of that tick's frameTick calls.
  EXPECT_EQ(log, (std::vector<std::string>{"a:started", "b:started", "a:frameTick", "b:frameTick", "a:physicsTick",
                                           "b:physicsTick", "a:frameTick", "b:frameTick"}));
}

TEST(Lifecycle, ActivationFollowsTheHierarchy) {
  std::vector<std::string> log;
  Engine engine;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  engine.registerScene("Main", [&](Engine& e) {
    parent = &e.createObject("p");
    child = &e.createObject("c", parent);
    child->addComponent<Recorder>(log, "c");
  });
  engine.loadSceneNow("Main");
  log.clear();
  // The parent has no Recorder of its own, so the single line comes from the child, whose own
  // switch is still on.
  parent->setActive(false);
  EXPECT_EQ(log, std::vector<std::string>{"c:disabled"});
  child->setActive(false);  // already out through its parent: nothing changes
  // The child's own switch is now off, so bringing the parent back must not enable it. An object
  // counts as active only while it and its ancestors are switched on.
  parent->setActive(true);
  EXPECT_EQ(log, std::vector<std::string>{"c:disabled"});
  child->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disabled", "c:enabled"}));
  EXPECT_TRUE(child->activeInHierarchy());
  // Switching off just the component gives the same hook as deactivating its object.
  child->getComponent<Recorder>()->setEnabled(false);
  EXPECT_EQ(log.back(), "c:disabled");
}

// A system's list of the components it serves follows every change of the scene: objects made,
// moved, switched off and gone, components added and switched, in depth-first order.
TEST(Lifecycle, TypedListsFollowTheSceneInDepthFirstOrder) {
  struct Other : Component {};
  std::vector<std::string> log;
  Engine engine;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  engine.registerScene("Main", [&](Engine& e) {
    first = &e.createObject("first");
    first->addComponent<Recorder>(log, "first");
    second = &e.createObject("second");
    second->addComponent<Other>();
    second->addComponent<Recorder>(log, "second");
  });
  // Asks the engine for the list anew on each call, so every check sees the scene as it stands at
  // that moment.
  const auto names = [&] {
    std::vector<std::string> out;
    for (const Recorder* r : engine.effectiveOf<Recorder>()) out.push_back(r->gameObject().name());
    return out;
  };
  engine.loadSceneNow("Main");
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(engine.effectiveOf<Other>().size(), 1u);

  GameObject& child = engine.createObject("child", first);  // after `second` in time, before it in the tree
  child.addComponent<Recorder>(log, "child");
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "child", "second"}));
  // The child drops out together with its parent, though nothing was switched on the child itself.
  first->setActive(false);
  EXPECT_EQ(names(), std::vector<std::string>{"second"});
  first->setActive(true);
  second->getComponent<Recorder>()->setEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "child"}));
  // The list reads the same after the move because the Recorder on `second` is still off. The next
  // step switches it on, and the child then follows its new parent, which proves the move was
  // taken up.
  child.setParent(second);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "child"}));
  second->getComponent<Recorder>()->setEnabled(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "child"}));
  engine.destroy(*second);
  // Destruction is deferred to the end of the frame, so one frame must run before the lists are
  // read. The child now sits under `second` and goes with it.
  runFrames(engine, 1);
  EXPECT_EQ(names(), std::vector<std::string>{"first"});
  EXPECT_TRUE(engine.effectiveOf<Other>().empty());
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndGoesChildrenFirst) {
  std::vector<std::string> log;
  Engine engine;
  engine.registerScene("Main", [&](Engine& e) {
    GameObject& p = e.createObject("p");
    p.addComponent<Recorder>(log, "p");
    e.createObject("c", &p).addComponent<Recorder>(log, "c");
    e.createObject("later").addComponent<Recorder>(log, "later");
  });
  engine.loadSceneNow("Main");
  runFrames(engine, 1);
  WeakRef<GameObject> p = engine.find("p");
  WeakRef<GameObject> later = engine.find("later");
  engine.destroy(*p);
  // The delay counts from here: 30 frames of 1/60 s make the half second, so the object must
  // outlast 29 frames and be gone after the 30th.
  engine.destroy(*later, 0.5f);
  EXPECT_TRUE(p);  // still there until the frame ends
  log.clear();
  runFrames(engine, 1);
  EXPECT_FALSE(p);
  EXPECT_EQ(only(log, "destroyed"), (std::vector<std::string>{"c:destroyed", "p:destroyed"}));
  // Objects marked for destruction still tick in their last frame, parent before child, although
  // they are then destroyed child first.
  EXPECT_EQ(only(log, "frameTick"), (std::vector<std::string>{"p:frameTick", "c:frameTick", "later:frameTick"}));
  runFrames(engine, 28);  // 29 frames of 1/60 s: not yet half a second
  EXPECT_TRUE(later);
  runFrames(engine, 1);
  EXPECT_FALSE(later);
}

TEST(Lifecycle, ObjectsMadeDuringATickJoinFromTheNextStep) {
  std::vector<std::string> log;
  // Creates one object from inside a tick, while the engine is walking the components. The `done`
  // flag keeps later ticks from adding more, which would blur the log of the following frame.
  struct Spawner : Component {
    std::vector<std::string>* log;
    bool done = false;
    void frameTick() override {
      if (done) return;
      done = true;
      engine().createObject("spawned").addComponent<Recorder>(*log, "s");
    }
  };
  Engine engine;
  // The pointer is set right after the component is added, before any frame runs, because
  // frameTick dereferences it.
  engine.registerScene("Main", [&](Engine& e) { e.createObject("spawner").addComponent<Spawner>().log = &log; });
  engine.loadSceneNow("Main");
  engine.runFrame(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"s:created", "s:enabled"}));  // no tick in the frame it was made
  log.clear();
  engine.runFrame(1.0f / 60.0f);
  // Scaled time has reached 2/60 s by now, past one 0.02 s step, so the new object gets its start,
  // then a physics step, then its frame tick.
  EXPECT_EQ(log, (std::vector<std::string>{"s:started", "s:physicsTick", "s:frameTick"}));
}

TEST(Lifecycle, AComponentSwitchedOnAfterTheRestHaveStartedStartsAtItsNextTickOnce) {
  std::vector<std::string> log;
  Engine engine;
  Recorder* late = nullptr;
  engine.registerScene("Main", [&](Engine& e) {
    e.createObject("early").addComponent<Recorder>(log, "early");
    late = &e.createObject("late").addComponent<Recorder>(log, "late");
    // Switched off while the scene is being built, so three frames pass without it being started.
    late->setEnabled(false);
  });
  engine.loadSceneNow("Main");
  runFrames(engine, 3);
  EXPECT_EQ(only(log, "started"), std::vector<std::string>{"early:started"});
  late->setEnabled(true);
  runFrames(engine, 3);
  // Three more frames ran after the switch, yet "late:started" appears once and the early
  // component is not started again.
  EXPECT_EQ(only(log, "started"), (std::vector<std::string>{"early:started", "late:started"}));
  EXPECT_EQ(only(log, "frameTick").back(), "late:frameTick");
}

TEST(Lifecycle, AClassTicksThroughTheHooksItInheritsAndOnlyThoseItHas) {
  // The tick walks pass by components without a hook of their own: one inherited from a base class
  // in between still counts, in scene order among the rest.
  std::vector<std::string> log;
  struct Ticking : Component {
    std::vector<std::string>* log;
    std::string name;
    void frameTick() override { log->push_back(name + ":frameTick"); }
  };
  // Overrides nothing itself. Its tick comes from Ticking, so a check limited to the class's own
  // members would miss it.
  struct InheritsItsTick : Ticking {};
  struct Stepping : Component {
    std::vector<std::string>* log;
    void physicsTick() override { log->push_back("step:physicsTick"); }
  };
  struct Still : Component {};
  Engine engine;
  engine.registerScene("Main", [&](Engine& e) {
    e.createObject("still").addComponent<Still>();
    auto& inherited = e.createObject("inherited").addComponent<InheritsItsTick>();
    inherited.log = &log;
    inherited.name = "inherited";
    e.createObject("step").addComponent<Stepping>().log = &log;
    e.createObject("recorder").addComponent<Recorder>(log, "r");
  });
  engine.loadSceneNow("Main");
  log.clear();
  engine.runFrame(2.0f / 60.0f);  // two ticks, a fixed step in the second
  // The objects stand in the order still, inherited, step, recorder. Each walk keeps that order
  // and leaves out components lacking the hook, so "step" shows up only in the physics step and
  // `Still` adds no line.
  EXPECT_EQ(log, (std::vector<std::string>{"r:started", "inherited:frameTick", "r:frameTick", "step:physicsTick",
                                           "r:physicsTick", "inherited:frameTick", "r:frameTick"}));
}

TEST(Lifecycle, SceneLoadReplacesAllButSurvivorsAtTheEndOfTheFrame) {
  std::vector<std::string> log;
  Engine engine;
  int builds = 0;
  engine.registerScene("Main", [&](Engine& e) {
    ++builds;
    e.createObject("scene").addComponent<Recorder>(log, "scene" + std::to_string(builds));
    // The keeper is made by the first build only. It survives the reload, so making it again would
    // leave a second one and upset the count of roots below.
    if (builds == 1) e.dontDestroyOnLoad(e.createObject("keeper"));
  });
  engine.loadSceneNow("Main");
  EXPECT_FALSE(engine.loadScene("Nowhere"));
  // Unlike loadSceneNow, this only requests the load. The old scene still starts and ticks in the
  // coming frame, and is then torn down before the new one is built.
  EXPECT_TRUE(engine.loadScene("Main"));
  log.clear();
  engine.runFrame(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"scene1:started", "scene1:frameTick",
                                           "scene1:disabled", "scene1:destroyed", "scene2:created", "scene2:enabled"}));
  EXPECT_NE(engine.find("keeper"), nullptr);
  EXPECT_EQ(engine.roots().size(), 2u);
  // The first load and the requested one count; the refused "Nowhere" does not.
  EXPECT_EQ(engine.stats().counter("sceneLoads"), 2);
  EXPECT_FLOAT_EQ(engine.time().timeSinceLevelLoad(), 0.0f);
}

TEST(Lifecycle, PrefabClonesAreFreshTreesPlacedUnderTheirParent) {
  struct Holder : Component {
    GameObject* part = nullptr;
    bool sawPartAtCreation = false;
    // The prefab assigns `part` only after addComponent has returned. Seeing it here means that
    // created ran after the prefab's function had finished building the tree.
    void created() override { sawPartAtCreation = part && part->parent() == &gameObject(); }
  };
  const Prefab piece = [](Engine& e) -> GameObject& {
    GameObject& root = e.createObject("piece");
    GameObject& part = e.createObject("part", &root);
    part.setLocalPosition({1.0f, 0.0f});
    root.addComponent<Holder>().part = &part;
    return root;
  };
  Engine engine;
  GameObject* ring = nullptr;
  engine.registerScene("Main", [&](Engine& e) {
    ring = &e.createObject("ring");
    ring->setLocalPosition({10.0f, 0.0f});
  });
  engine.loadSceneNow("Main");
  // Position and rotation are given in world terms even with a parent: x = 12 under a ring at x =
  // 10 becomes a local x of 2.
  GameObject& a = engine.instantiate(piece, {12.0f, 3.0f}, 90.0f, ring);
  GameObject& b = engine.instantiate(piece, {0.0f, 0.0f}, 0.0f);
  EXPECT_EQ(a.parent(), ring);
  EXPECT_FLOAT_EQ(a.localPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(a.position().y, 3.0f);
  const Vec2 partWorld = a.getComponent<Holder>()->part->position();  // one unit along the rotated x axis
  EXPECT_NEAR(partWorld.x, 12.0f, 1e-5f);
  EXPECT_NEAR(partWorld.y, 4.0f, 1e-5f);
  EXPECT_NE(a.getComponent<Holder>()->part, b.getComponent<Holder>()->part);
  EXPECT_TRUE(a.getComponent<Holder>()->sawPartAtCreation);
}

TEST(Lifecycle, ContactsReachTheComponentsOfBothObjects) {
  std::vector<std::string> log;
  Engine engine;
  engine.registerScene("Main", [&](Engine& e) {
    e.createObject("hero").addComponent<Recorder>(log, "hero");
    e.createObject("wall").addComponent<Recorder>(log, "wall");
  });
  engine.loadSceneNow("Main");
  engine.runFrame(1.0f / 60.0f);  // one tick starts them
  log.clear();
  engine.deliverContact(*engine.find("hero"), *engine.find("wall"));
  // Each side is told the other's name, and the object passed first hears of it first.
  EXPECT_EQ(log, (std::vector<std::string>{"hero:contact wall", "wall:contact hero"}));
}

}  // namespace
}  // namespace quibo

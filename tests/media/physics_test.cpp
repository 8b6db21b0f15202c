#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "platform/engine/engine.h"
#include "platform/media/internal/fat_bounds.h"
#include "platform/media/physics.h"
#include <random>

namespace quibo {
namespace {

using testing::Recorder;

// The physics system alone: no display is needed for contacts.
struct World {
  Engine engine;
  PhysicsSystem physics;
  std::vector<std::string> log;
  World() { engine.addSystem(physics); }
  ~World() { engine.removeSystem(physics); }

  GameObject& box(const std::string& name, Vec2 at, bool dynamic = false) {
    GameObject& o = engine.createObject(name);
    o.setPosition(at);
    o.addComponent<BoxCollider>(Vec2{1.0f, 1.0f});
    if (dynamic) o.addComponent<Rigidbody>(BodyType::Dynamic);
    o.addComponent<Recorder>(log, name);
    return o;
  }
  // Ticks of one fixed step each: at 1.2 times the speed a tick's scaled time is one step.
  void step(int count = 1) {
    engine.time().setTimeScale(1.2f);
    for (int i = 0; i < count; ++i) engine.runFrame(1.0f / 60.0f);
  }
  std::vector<std::string> contacts() {
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.find("contact") != std::string::npos) out.push_back(line);
    log.clear();
    return out;
  }
};

// The physics system keeps the broad phase's bounds of the boxes it moves itself: they must be the
// ones Box2D's own tree keeps, to the bit, for boxes that move by small steps and by jumps.
TEST(Physics, FatBoundsAreBox2dsOwn) {
  b2DynamicTree tree;
  std::mt19937 generator(7);
  auto between = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(generator); };
  for (int box = 0; box < 40; ++box) {
    b2AABB bounds;
    bounds.lowerBound.Set(between(-50.0f, 50.0f), between(-50.0f, 50.0f));
    bounds.upperBound = bounds.lowerBound + b2Vec2(between(0.01f, 3.0f), between(0.01f, 3.0f));
    const int32 id = tree.CreateProxy(bounds, nullptr);
    b2AABB fat = freshFatBounds(bounds);
    for (int move = 0; move < 300; ++move) {
      const float reach = move % 50 == 0 ? 4.0f : 0.08f;
      const b2Vec2 by(between(-reach, reach), between(-reach, reach));
      bounds.lowerBound += by;
      bounds.upperBound += by;
      tree.MoveProxy(id, bounds, b2Vec2_zero);
      moveFatBounds(fat, bounds);
      const b2AABB& real = tree.GetFatAABB(id);
      ASSERT_TRUE(real.lowerBound.x == fat.lowerBound.x && real.lowerBound.y == fat.lowerBound.y &&
                  real.upperBound.x == fat.upperBound.x && real.upperBound.y == fat.upperBound.y)
          << "box " << box << ", move " << move;
    }
  }
}

TEST(Physics, AnOverlapBeginsOnceAndReachesBothObjects) {
  World w;
  GameObject& hero = w.box("hero", {-3.0f, 0.0f}, true);
  w.box("fruit", {0.0f, 0.0f});
  w.step(3);
  EXPECT_TRUE(w.contacts().empty());
  hero.setPosition({-0.5f, 0.0f});  // the game moves the hero by hand
  w.step();
  EXPECT_EQ(w.contacts(), (std::vector<std::string>{"hero:contact fruit", "fruit:contact hero"}));
  w.step(10);  // still overlapping: no new contact
  EXPECT_TRUE(w.contacts().empty());
  hero.setPosition({-3.0f, 0.0f});
  w.step();
  hero.setPosition({0.2f, 0.0f});
  w.step();
  EXPECT_EQ(w.contacts().size(), 2u);  // a new overlap begins again
}

TEST(Physics, NoContactsWhileSwitchedOffOrInactiveAndANewOneWhenBack) {
  World w;
  GameObject& hero = w.box("hero", {0.0f, 0.0f}, true);
  GameObject& wall = w.box("wall", {5.0f, 0.0f});
  BoxCollider& heroCollider = *hero.getComponent<BoxCollider>();
  w.step();
  heroCollider.setEnabled(false);
  wall.setPosition({0.3f, 0.0f});
  w.step(3);
  EXPECT_TRUE(w.contacts().empty());
  EXPECT_FALSE(heroCollider.isInWorld());
  heroCollider.setEnabled(true);  // switched on while overlapping
  w.step();
  EXPECT_EQ(w.contacts().size(), 2u);

  wall.setActive(false);
  w.step();
  EXPECT_FALSE(wall.getComponent<BoxCollider>()->isInWorld());
  wall.setActive(true);
  w.step();
  EXPECT_EQ(w.contacts().size(), 2u);
  EXPECT_EQ(w.physics.bodyCount(), 2u);
}

TEST(Physics, StaticBodiesMeetNoOtherStaticBodyAndDestroyedCollidersLeaveTheWorld) {
  World w;
  w.box("a", {0.0f, 0.0f});
  GameObject& b = w.box("b", {0.2f, 0.0f});
  w.step(2);
  EXPECT_TRUE(w.contacts().empty());
  w.engine.destroy(b);
  w.step();
  EXPECT_EQ(w.physics.bodyCount(), 1u);
}

// A handler that deactivates what it touches, as the hero does with a fruit.
struct Eater : Component {
  void contact(GameObject& other) override { other.setActive(false); }
};

TEST(Physics, AContactHandlerMayDeactivateObjectsAndLaterPairsWithThemAreDropped) {
  World w;
  GameObject& hero = w.box("hero", {-5.0f, 0.0f}, true);
  hero.addComponent<Eater>();
  GameObject& fruit = w.box("fruit", {0.0f, 0.0f});
  // A second dynamic body on the fruit's spot would pair with it too; the fruit is gone by then.
  w.box("other", {0.0f, 0.0f}, true);
  w.step();
  w.contacts();
  hero.setPosition({0.0f, 0.0f});
  w.step();
  EXPECT_FALSE(fruit.activeSelf());
  for (const auto& line : w.contacts()) EXPECT_EQ(line.find("fruit:"), std::string::npos) << line;
  w.step();
  EXPECT_FALSE(fruit.getComponent<BoxCollider>()->isInWorld());
}

TEST(Physics, AColliderWithANonFiniteTransformStaysOutOfTheWorld) {
  World w;
  GameObject& hero = w.box("hero", {0.0f, 0.0f}, true);
  GameObject& lost = w.box("lost", {0.0f, 0.0f});
  w.step();
  w.contacts();
  lost.setPosition({std::nanf(""), 0.0f});
  w.step();
  EXPECT_FALSE(lost.getComponent<BoxCollider>()->isInWorld());
  hero.getComponent<BoxCollider>()->size = {std::numeric_limits<float>::infinity(), 1.0f};
  w.step();
  EXPECT_EQ(w.physics.bodyCount(), 0u);
  EXPECT_TRUE(w.contacts().empty());
}

TEST(Physics, CollidersFollowScaleOffsetAndParents) {
  World w;
  GameObject& parent = w.engine.createObject("row");
  parent.setPosition({10.0f, 0.0f});
  parent.setLocalScale({2.0f, 2.0f});
  GameObject& brick = w.engine.createObject("brick", &parent);
  brick.setLocalPosition({1.0f, 0.0f});  // world x 12
  brick.addComponent<BoxCollider>(Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.0f});  // box 1 × 1 centred at x 13
  brick.addComponent<Recorder>(w.log, "brick");
  GameObject& hero = w.box("hero", {14.0f, 0.0f}, true);  // its box spans 13.5 .. 14.5
  w.step();
  EXPECT_EQ(w.contacts().size(), 2u);
  hero.setPosition({14.6f, 0.0f});
  w.step();
  parent.setPosition({20.0f, 0.0f});
  w.step();
  hero.setPosition({23.0f, 0.0f});
  w.step();
  EXPECT_EQ(w.contacts().size(), 2u);
}

}  // namespace
}  // namespace quibo

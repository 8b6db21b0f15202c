#include <gtest/gtest.h>

#include "app/recording_platform.h"
#include "platform/engine/engine.h"
#include "state/singleton.h"

namespace quibo {
namespace {

struct Hub : Singleton<Hub> {
  int id = 0;
};
struct Menu : Singleton<Menu> {
  int id = 0;
};

/// A scene "Main" with one Hub (persistent or not) and one Menu, numbered by build.
struct TwoLoads : ::testing::Test {
  RecordingPlatform recording = makeRecordingPlatform();  // the slots are the session's
  Engine engine;
  int builds = 0;
  bool hubPersistent = true;
  void SetUp() override {
    engine.registerScene("Main", [this](Engine& e) {
      ++builds;
      GameObject& hub = e.createObject("hub");
      e.createObject("hub child", &hub);
      Hub& h = hub.addComponent<Hub>();
      h.setPersistant(hubPersistent);
      h.id = builds;
      e.createObject("menu").addComponent<Menu>().id = builds;
    });
  }
  void reload() {
    engine.loadScene("Main");
    engine.runFrame(0.02f);
  }
  int hubObjects() const {
    int n = 0;
    engine.forEachObject([&](GameObject& o) { n += o.getComponent<Hub>() != nullptr; });
    return n;
  }
};

TEST_F(TwoLoads, APersistentInstanceKeepsItsSlotAndDropsLaterCopies) {
  engine.loadSceneNow("Main");
  ASSERT_NE(Hub::Instance(), nullptr);
  EXPECT_EQ(Hub::Instance()->id, 1);
  reload();
  EXPECT_EQ(Hub::Instance()->id, 1);
  EXPECT_EQ(hubObjects(), 1);
  EXPECT_EQ(Menu::Instance()->id, 2);  // each class has its own slot; the menu is not persistent
}

TEST_F(TwoLoads, ANonPersistentInstanceIsReplacedByEachNewCopy) {
  hubPersistent = false;
  engine.loadSceneNow("Main");
  reload();
  EXPECT_EQ(Hub::Instance()->id, 2);
  EXPECT_EQ(hubObjects(), 1);
}

TEST(Singleton, LivenessDecidesWhetherAPersistentCopySurvives) {
  struct Lone : Singleton<Lone> {};
  const RecordingPlatform recording = makeRecordingPlatform();
  EXPECT_EQ(Lone::Instance(), nullptr);  // nothing registered yet
  Engine engine;
  auto scene = [](bool persistentCopy) {
    return [persistentCopy](Engine& e) {
      e.createObject("plain").addComponent<Lone>();
      if (persistentCopy) e.createObject("persistent").addComponent<Lone>().setPersistant(true);
    };
  };
  // A persistent copy created while a live non-persistent instance is registered goes, with its object.
  engine.registerScene("Both", scene(true));
  engine.loadSceneNow("Both");
  engine.runFrame(0.02f);
  EXPECT_EQ(engine.find("persistent"), nullptr);
  EXPECT_EQ(Lone::Instance()->gameObject().name(), "plain");

  // Once the registered instance was destroyed, a persistent copy takes the slot and survives loads.
  engine.registerScene("OnlyPersistent", [](Engine& e) { e.createObject("p").addComponent<Lone>().setPersistant(true); });
  engine.registerScene("Empty", [](Engine&) {});
  engine.loadSceneNow("Empty");
  EXPECT_EQ(Lone::Instance(), nullptr);  // the destroyed instance reads as empty
  engine.loadSceneNow("OnlyPersistent");
  engine.loadSceneNow("Empty");
  ASSERT_NE(Lone::Instance(), nullptr);
  EXPECT_EQ(Lone::Instance()->gameObject().name(), "p");
}

}  // namespace
}  // namespace quibo

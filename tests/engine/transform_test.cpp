#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace quibo {
namespace {

TEST(Transform, WorldValuesComposeThroughTheHierarchyAndSurviveReparenting) {
  Engine engine;
  GameObject& parent = engine.createObject("parent");
  parent.setLocalPosition({2.0f, 1.0f});
  parent.setLocalRotation(90.0f);
  parent.setLocalScale({2.0f, 2.0f});
  GameObject& child = engine.createObject("child", &parent);
  child.setLocalPosition({1.0f, 0.0f});
  EXPECT_NEAR(child.position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(child.position().y, 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(child.rotation(), 90.0f);
  EXPECT_FLOAT_EQ(child.lossyScale().x, 2.0f);

  child.setParent(nullptr);  // keeps its world place
  EXPECT_NEAR(child.localPosition().x, 2.0f, 1e-5f);
  EXPECT_NEAR(child.localPosition().y, 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(child.localScale().x, 2.0f);
  child.setParent(&parent, false);  // keeps its local values
  EXPECT_FLOAT_EQ(child.localPosition().y, 3.0f);
  child.setPosition({0.0f, 0.0f});
  EXPECT_NEAR(child.position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(child.position().y, 0.0f, 1e-5f);

  parent.setParent(&child);  // a cycle is refused
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(parent.findInSubtree("child"), &child);
}

}  // namespace
}  // namespace quibo

namespace quibo::testing {
namespace {

// The engine's own sine and cosine agree with the library's to within a few units in the last place
// of a double, over every quadrant and outside one turn.
TEST(Rotation, OwnSineAndCosineMatchTheLibrarys) {
  for (double degrees : {0.0, 1.0, 30.0, 44.9, 45.0, 45.1, 89.0, 90.0, 135.0, 180.0, 269.5, 315.0, 359.9, -90.0, -30.5,
                         390.0, 7201.25, -100000.0}) {
    const SinCos own = sinCosDegrees(degrees);
    const double r = degrees * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(own.sin, std::sin(r), 1e-12) << degrees;
    EXPECT_NEAR(own.cos, std::cos(r), 1e-12) << degrees;
  }
  EXPECT_EQ(sinCosDegrees(90.0).sin, 1.0);
  EXPECT_EQ(rotated({1.0f, 0.0f}, 90.0f).y, 1.0f);
}

}  // namespace
}  // namespace quibo::testing

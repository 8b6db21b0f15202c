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

#pragma once

#include <box2d/box2d.h>

namespace quibo {

/// The bounds Box2D's broad phase keeps for a box that it is told has moved to `bounds` with no
/// predicted motion (b2DynamicTree::MoveProxy with a zero displacement, as b2Body::SetTransform moves
/// its fixtures): the kept `fat` bounds stay while they hold the box and are at most four margins
/// larger than fresh ones; otherwise they become the box widened by one margin. The same float
/// operations in the same order, so that the bounds are Box2D's to the bit.
inline void moveFatBounds(b2AABB& fat, const b2AABB& bounds) {
  const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
  b2AABB fresh;
  fresh.lowerBound = bounds.lowerBound - r;
  fresh.upperBound = bounds.upperBound + r;
  if (fat.Contains(bounds)) {
    b2AABB huge;
    huge.lowerBound = fresh.lowerBound - 4.0f * r;
    huge.upperBound = fresh.upperBound + 4.0f * r;
    if (huge.Contains(fat)) return;
  }
  fat = fresh;
}

/// The bounds Box2D gives a new box: the box widened by one margin (b2DynamicTree::CreateProxy).
inline b2AABB freshFatBounds(const b2AABB& bounds) {
  const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
  b2AABB fat;
  fat.lowerBound = bounds.lowerBound - r;
  fat.upperBound = bounds.upperBound + r;
  return fat;
}

}  // namespace quibo

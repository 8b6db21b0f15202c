#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/physics.h"

namespace quibo::bench {

/// A bare Box2D world holding the colliders in effect in `engine`'s scene, as sensors: a static body
/// for each, a dynamic one for the object with a Rigidbody (the hero). The reference the benchmarks
/// put beside the engine's own physics.
struct BareBox2dWorld {
  b2World world{b2Vec2(0.0f, 0.0f)};
  b2Body* hero = nullptr;
  GameObject* heroObject = nullptr;

  explicit BareBox2dWorld(Engine& engine) {
    engine.forEachObject([&](GameObject& o) {
      const auto* box = o.getComponent<BoxCollider>();
      if (!box || !box->isEffective()) return;
      const bool dynamic = o.getComponent<Rigidbody>() != nullptr;
      b2BodyDef def;
      def.type = dynamic ? b2_dynamicBody : b2_staticBody;
      def.position.Set(o.position().x, o.position().y);
      def.gravityScale = 0.0f;
      b2Body* body = world.CreateBody(&def);
      const Vec2 scale = o.lossyScale();
      b2PolygonShape shape;
      shape.SetAsBox(std::max(0.001f, std::abs(box->size.x * 0.5f * scale.x)),
                     std::max(0.001f, std::abs(box->size.y * 0.5f * scale.y)),
                     b2Vec2(box->offset.x * scale.x, box->offset.y * scale.y), 0.0f);
      b2FixtureDef fixture;
      fixture.shape = &shape;
      fixture.isSensor = true;
      body->CreateFixture(&fixture);
      if (dynamic) {
        hero = body;
        heroObject = &o;
      }
    });
  }
};

}  // namespace quibo::bench

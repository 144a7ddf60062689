/*
 * Checks the short-lived effects around a hit: a blast's push, scattered debris, timed removal and
 * a fading light. Each test sets a component's fields before the first frame runs, then advances
 * the clock and looks at what is left in the world by object name, so the names given here must
 * match those searched for.
 */
#include "game/damage/combat_fixture.h"
#include "game/player/dead_time.h"
#include "game/player/explosion.h"
#include "game/player/explosion_object.h"
#include "game/player/flash_light.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

using DamageEffectsTest = test::CombatTest;

TEST_F(DamageEffectsTest, BlastThrowsBodiesWithinItsRadius) {
  auto crate = [&](Vec3 at) {
    SceneObject* o = Make("crate", at);
    o->AddComponent<BoxCollider>();
    auto* b = o->AddComponent<Rigidbody>();
    b->useGravity = false;
    return b;
  };
  Rigidbody* near = crate({4, 0, 0});
  Rigidbody* far = crate({30, 0, 0});
  Frames();
  auto* blast = Make("explosion(Clone)", {})->AddComponent<Explosion>();
  blast->Force = 500;
  blast->Radius = 10;
  // The crates lie 4 and 30 units from a blast of radius 10, so only the first may gain speed.
  Frames(2);
  EXPECT_GT(near->velocity().x, 0);
  EXPECT_EQ(far->velocity(), Vec3::zero());
}

TEST_F(DamageEffectsTest, DebrisScattersAroundTheEffectAndGoes) {
  for (bool randomScale : {false, true}) {
    SCOPED_TRACE(randomScale);
    SceneObject* effect = Make("debris", {100, 50, 0});
    auto* spray = effect->AddComponent<ExplosionObject>();
    spray->PieceTemplate = MakeTemplate<Rigidbody>("piece");
    spray->Num = 12;
    spray->RandomScale = randomScale;
    spray->LifeTimeObject = 1;
    Frames();
    int pieces = 0;
    // The pieces are found among the root objects, so they must not be made children of the
    // effect.
    for (SceneObject* o : runtime.world().roots()) {
      if (o->name() != "piece(Clone)") continue;
      ++pieces;
      const Vec3 offset = o->transform().position() - Vec3{100, 50, 0};
      EXPECT_GE(offset.x, -1.01f);
      EXPECT_LE(offset.x, 0.91f);
      EXPECT_GE(offset.y, -1.01f - 0.1f) << "gravity may have pulled it a little";
      EXPECT_LE(offset.y, 1.91f);
      const float scale = o->transform().localScale().x;
      // Without RandomScale a piece has a scale of exactly 20; with it the scale lies from 1 up
      // to, but not including, 20.
      if (randomScale) {
        EXPECT_GE(scale, 1);
        EXPECT_LT(scale, 20);
      } else {
        EXPECT_EQ(scale, 20);
      }
    }
    EXPECT_EQ(pieces, 12);
    RunFor(1.05);
    // No piece may outlive its round, or the next round's count of 12 would include it.
    EXPECT_EQ(Count("piece(Clone)"), 0);
    Destroy(effect);
  }
}

TEST_F(DamageEffectsTest, DeadTimeRemovesItsObjectAfterItsLifetime) {
  Make("smoke", {})->AddComponent<DeadTime>()->LifeTime = 0.5f;
  RunFor(0.45);
  EXPECT_NE(FindObject("smoke"), nullptr);
  RunFor(0.1);
  EXPECT_EQ(FindObject("smoke"), nullptr);
}

TEST_F(DamageEffectsTest, FlashFadesByItsRatePerSecond) {
  SceneObject* flash = Make("flash", {});
  auto* light = flash->AddComponent<Light>();
  light->intensity = 3;
  flash->AddComponent<FlashLight>();
  Frames(30);
  // The fade rate is left at its default, so the drop from 3 to 2 over these 30 frames pins that
  // default.
  EXPECT_NEAR(light->intensity, 2, 1e-3f);
}

}  // namespace
}  // namespace sky

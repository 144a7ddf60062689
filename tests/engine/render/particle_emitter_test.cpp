// Emitters without a renderer, as in headless runs: whether one plays is a matter of time.
#include <gtest/gtest.h>

#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "shipped_particles.h"
#include "support/headless_world.h"

namespace sky {
namespace {

class EmitterStateTest : public test::HeadlessWorld {
 protected:
  EmitterStateTest() : HeadlessWorld(kSeed, 0.02f) {}
  void SetUp() override { LoadShippedParticles(); }
  void Seconds(double s) { RealSeconds(s); }
  ParticleEmitter* Emitter(const char* effect, bool loop = false) {
    SceneObject* o = runtime.world().CreateStaged(effect);
    auto* e = o->AddComponent<ParticleEmitter>();
    e->effect = effect;
    e->loop = loop;
    runtime.world().Place(o);
    return e;
  }

};

TEST_F(EmitterStateTest, OneShotsEndOnTheirOwnTrailsRunUntilStopped) {
  ParticleEmitter* blast = Emitter("explosion");
  ParticleEmitter* flash = Emitter("muzzle_flash");
  ParticleEmitter* trail = Emitter("missile_trail");
  ParticleEmitter* looping = Emitter("splash", true);
  EXPECT_TRUE(blast->isPlaying());  // played on awake
  EXPECT_TRUE(flash->isPlaying());
  Seconds(0.5);
  EXPECT_FALSE(flash->isPlaying());  // a flash is over in a blink
  EXPECT_TRUE(blast->isPlaying());   // the smoke of a blast hangs on
  Seconds(5);
  EXPECT_FALSE(blast->isPlaying());
  EXPECT_TRUE(trail->isPlaying());
  EXPECT_TRUE(looping->isPlaying());
  trail->Stop();
  looping->Stop();
  EXPECT_FALSE(trail->isPlaying());
  EXPECT_FALSE(looping->isPlaying());

  blast->Play();
  EXPECT_TRUE(blast->isPlaying());
  blast->gameObject().SetActive(false);
  EXPECT_FALSE(blast->isPlaying());
}

TEST_F(EmitterStateTest, WaitsForPlayWithoutPlayOnAwakeAndKnowsNoStrangeEffects) {
  SceneObject* o = runtime.world().CreateStaged("gun");
  auto* quiet = o->AddComponent<ParticleEmitter>();
  quiet->playOnAwake = false;
  runtime.world().Place(o);
  EXPECT_FALSE(quiet->isPlaying());
  quiet->Play();
  EXPECT_TRUE(quiet->isPlaying());  // smoke, the default
  EXPECT_FALSE(Emitter("confetti")->isPlaying());
}

}  // namespace
}  // namespace sky

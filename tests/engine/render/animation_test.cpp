// Procedural clips: they move their object on top of whatever else moves it.
#include <gtest/gtest.h>

#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky {
namespace {

class AnimationTest : public test::HeadlessWorld {
 protected:
  Animation* Animated(const char* clip, Quat rest = Quat::Euler(0, 30, 10)) {
    SceneObject* o = runtime.world().CreateStaged("rotor");
    o->transform().SetLocalPosition({1, 2, 3});
    o->transform().SetLocalRotation(rest);
    auto* a = o->AddComponent<Animation>();
    a->clip = clip;
    runtime.world().Place(o);
    return a;
  }

};

TEST_F(AnimationTest, SpinTurnsAboutTheLocalUpAxisOnly) {
  const Quat rest = Quat::Euler(0, 30, 10);
  Animation* a = Animated("spin", rest);
  ASSERT_TRUE(a->IsPlaying("spin"));
  const Vec3 axis = rest * Vec3::up();
  float previous = 0;
  for (double t : {0.05, 0.1, 0.15}) {
    a->Sample(t);
    const Quat now = a->transform().localRotation();
    EXPECT_LT(Angle(now * Vec3::up(), axis), 0.01f);  // the blades' axis stays put
    const float turned = Angle(now, rest);
    EXPECT_GT(turned, previous + 1);  // and they keep turning
    previous = turned;
  }
  EXPECT_EQ(a->transform().localPosition(), Vec3(1, 2, 3));
  a->Stop();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_LT(Angle(a->transform().localRotation(), rest), 0.01f);
}

TEST_F(AnimationTest, BobMovesOnTopOfOtherMovementAndComesOffWhenSwitchedOff) {
  Animation* a = Animated("bob");
  a->Sample(0.6);
  const Vec3 lifted = a->transform().localPosition();
  EXPECT_NE(lifted.y, 2);
  // The game moves the object meanwhile; the clip's share comes off the new place.
  a->transform().SetLocalPosition(lifted + Vec3{10, 0, 0});
  a->Sample(1.85);  // half a period on: the other way
  EXPECT_NEAR(a->transform().localPosition().x, 11, 1e-5f);
  EXPECT_LT((a->transform().localPosition().y - 2) * (lifted.y - 2), 0);
  a->SetEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_NEAR(a->transform().localPosition().y, 2, 1e-5f);
}

TEST_F(AnimationTest, PlayByNameSwitchesClipsAndIgnoresUnknownOnes) {
  Animation* a = Animated("idle");
  EXPECT_TRUE(a->IsPlaying("idle"));
  a->Play("walk");
  EXPECT_TRUE(a->IsPlaying("walk"));
  EXPECT_FALSE(a->IsPlaying("idle"));
  a->Play("moonwalk");
  EXPECT_TRUE(a->IsPlaying("walk"));
  a->Stop();
  a->clip = "sway";
  a->Play();
  EXPECT_TRUE(a->IsPlaying("sway"));
}

}  // namespace
}  // namespace sky

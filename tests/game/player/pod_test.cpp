/*
 * Fires a gun pod and a rocket pod hung under a carrier, and checks rate, magazine and how the
 * projectiles leave. A test presses with SetTriggerState and steps the world, then looks for
 * clones among the world's root objects. The fixture runs the clock past the first interval, so a
 * press fires at once; after that a held trigger keeps firing as the interval allows.
 */
#include <string>
#include <vector>

#include "game/player/bullet_cs.h"
#include "game/player/damage_base.h"
#include "game/player/missile_cs.h"
#include "gunship_fixture.h"
#include "platform/reflect.h"
#include "platform/audio.h"

namespace sky {
namespace {

class PodTest : public test::GunshipTest {
 protected:
  PodTest() {
    carrier->AddComponent<Rigidbody>()->useGravity = false;
    pod = Child(carrier, "GunPod", {2, -1, 0});
    gun = pod->AddComponent<BulletCS>();
    gun->bullet = MakeTemplate("bullet_pod", {FreeBody(), Comp(TypeOf<DamageBase>())}, "Bullet");
    gun->bulletpos = {Child(pod, "Left", {-0.3f, 0, 1}), Child(pod, "Right", {0.3f, 0, 1})};
    gun->forceShoot = 50;
    RunUntil(1);  // the clock well past the first interval
  }
  // Counts clones still in the world, which equals the bullets fired as long as none has gone.
  int Shots() {
    int n = 0;
    for (SceneObject* o : runtime.world().roots())
      if (o->name() == "bullet_pod(Clone)") ++n;
    return n;
  }

  SceneObject* carrier = CreateObject("Player");
  SceneObject* pod = nullptr;
  BulletCS* gun = nullptr;
};

TEST_F(PodTest, HeldTriggerFiresPairsAtItsRateUntilTheMagazineIsEmpty) {
  gun->SetTriggerState(true);
  EXPECT_EQ(Shots(), 2) << "the press fires at once, both barrels";
  EXPECT_EQ(gun->bulletCount, 39);
  std::vector<double> times{Time::time()};
  int last = Shots();
  // At up to 0.195 s a shot the other 39 take at most 7.6 s; the 20 s limit ends the loop if
  // firing stops.
  while (gun->bulletCount > 0 && Time::time() < 20) {
    Steps();
    if (Shots() > last) times.push_back(Time::time());
    last = Shots();
  }
  EXPECT_EQ(Shots(), 80) << "40 shots of two bullets";
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 0.175 - 1e-6);
    // Steps of 0.02 s get past 0.175 s on the ninth, at 0.18 s.
    EXPECT_LT(times[i] - times[i - 1], 0.175 + 0.02 + 1e-6) << "the first step past the interval";
  }
  RunUntil(Time::time() + 1);
  EXPECT_EQ(Shots(), 80) << "empty: the trigger only clicks";
  gun->Reload();
  EXPECT_EQ(gun->bulletCount, 40);
}

TEST_F(PodTest, PressingAgainWithoutLettingGoFiresNothingMore) {
  gun->SetTriggerState(true);
  gun->SetTriggerState(true);
  EXPECT_EQ(Shots(), 2);
  // Letting go does not reset the interval: no time has passed since the first pair, so the fresh
  // press adds nothing yet.
  gun->SetTriggerState(false);
  gun->SetTriggerState(true);
  EXPECT_EQ(Shots(), 2) << "a fresh press inside the interval waits for it";
}

TEST_F(PodTest, AnEmptyPodClicksNoFasterThanItsInterval) {
  gun->bulletCount = 0;
  const double start = Time::time();
  gun->SetTriggerState(true);
  EXPECT_FLOAT_EQ(gun->lastShotTime, static_cast<float>(start)) << "an empty pull counts";
  float previous = gun->lastShotTime;
  for (int i = 0; i < 40; ++i) {
    // Forty steps are 0.8 s, room for several clicks 0.18 s apart.
    Steps();
    if (gun->lastShotTime != previous) {
      EXPECT_GE(gun->lastShotTime - previous, 0.175f - 1e-4f);
      previous = gun->lastShotTime;
    }
  }
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(gun->bulletCount, 0);
}

TEST_F(PodTest, WithoutSpreadBothBulletsLeaveAlongThePodOnTopOfTheCarriersSpeed) {
  carrier->GetComponent<Rigidbody>()->SetVelocity({0, 0, 30});
  Steps();
  gun->SetTriggerState(true);
  // The push turns into speed during a step: 30 + 50 x 0.02 = 31.
  Steps();
  int seen = 0;
  for (SceneObject* o : runtime.world().roots()) {
    if (o->name() != "bullet_pod(Clone)") continue;
    ++seen;
    EXPECT_TRUE(test::Near(o->transform().forward(), pod->transform().forward()));
    EXPECT_EQ(o->GetComponent<DamageBase>()->Owner.get(), carrier) << "owned by the carrier";
    // A push of 50 on a body of mass 1 over one step, on top of the carrier's 30.
    EXPECT_NEAR(o->GetComponent<Rigidbody>()->velocity().z, 30 + 50 * kStep, 1e-3f);
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(PodTest, ARocketPodReleasesTwoRocketsSideBySide) {
  auto* rockets = pod->AddComponent<MissileCS>();
  rockets->missileObj = MakeTemplate("rocket_pod", {});
  rockets->bulletpos = gun->bulletpos;
  // bulletCount counts shots, not rockets: one unit releases both.
  rockets->bulletCount = 1;
  rockets->SetTriggerState(true);
  std::vector<Vec3> at;
  for (SceneObject* o : runtime.world().roots())
    if (o->name() == "rocket_pod(Clone)") at.push_back(o->transform().position());
  ASSERT_EQ(at.size(), 2u);
  EXPECT_TRUE(test::Near(at[0], gun->bulletpos[0]->transform().position()));
  EXPECT_TRUE(test::Near(at[1], gun->bulletpos[1]->transform().position()));
  // The trigger stays held for a second more, and the count must stop at 0.
  RunUntil(Time::time() + 1);
  EXPECT_EQ(rockets->bulletCount, 0);
}

}  // namespace
}  // namespace sky

/*
 * Puts projectiles into the world and checks how their movers steer, speed up, home in and end.
 * Projectile<M> makes a weightless body with the mover on it, and a test sets the mover's fields
 * before the first step. The missiles' velocity is Speed times the step length along the nose, so
 * without noise they creep and stay near their start while timers run. Homing tests use Damping to
 * choose between a frozen nose, at 0, and one that turns all the way in a frame, at 1000.
 */
#include <string>
#include <vector>

#include "game/player/damage.h"
#include "game/player/mover_bullet.h"
#include "game/player/mover_guide_missile.h"
#include "game/player/mover_missile.h"
#include "game/player/mover_my_missile.h"
#include "gunship_fixture.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

class MoverTest : public GunshipTest {
 protected:
  // A projectile at the origin flying along +z with a free body.
  template <class M>
  M* Projectile(Vec3 position = {}, Quat rotation = {}) {
    SceneObject* o = CreateObject("projectile");
    o->transform().SetPositionAndRotation(position, rotation);
    Rigidbody* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 0;
    return o->AddComponent<M>();
  }
  static Vec3 Velocity(const Component& c) { return c.GetComponent<Rigidbody>()->velocity(); }
};

TEST_F(MoverTest, MissilesDriveTheirVelocityAlongTheNose) {
  auto* missile = Projectile<MoverMYMissile>();
  missile->Noise = Vec3::zero();
  auto* rocket = Projectile<MoverMissile>({5, 0, 0}, Quat::Euler(0, 90, 0));
  rocket->Noise = Vec3::zero();
  rocket->Speed = 40;
  // A spin for the mover to clear, as checked below.
  rocket->GetComponent<Rigidbody>()->SetAngularVelocity({0, 3, 0});
  Steps(2);
  EXPECT_TRUE(Near(Velocity(*missile), {0, 0, 80 * kStep})) << "80 x 0.02 = 1.6 units a second";
  EXPECT_TRUE(Near(Velocity(*rocket), {40 * kStep, 0, 0}));
  EXPECT_TRUE(Near(rocket->GetComponent<Rigidbody>()->angularVelocity(), {}));
  EXPECT_EQ(rocket->Speed, 40) << "a rocket's speed does not grow";

  // Speed grows by 0.02 in a step, so 50 steps, one second, bring 70 to 71.
  missile->Speed = 70;
  Steps(50);
  EXPECT_NEAR(missile->Speed, 71, 1e-3) << "one unit of speed per second of flight";
}

TEST_F(MoverTest, JitterStaysWithinTheNoiseOnEachAxis) {
  auto* missile = Projectile<MoverMYMissile>();
  missile->Noise = {20, 5, 0};
  Vec3 largest;
  for (int i = 0; i < 200; ++i) {
    Steps();
    // With the nose along +z, taking off the forward drive leaves the jitter alone; Noise.z is 0,
    // so z keeps just rounding.
    const Vec3 jitter = Velocity(*missile) - Vec3{0, 0, missile->Speed * kStep};
    ASSERT_LE(Mathf::Abs(jitter.x), 20.001f);
    ASSERT_LE(Mathf::Abs(jitter.y), 5.001f);
    ASSERT_LE(Mathf::Abs(jitter.z), 0.01f);
    largest = Max(largest, Vec3{Mathf::Abs(jitter.x), Mathf::Abs(jitter.y), 0});
  }
  // The largest of 200 draws should come near its bound; 15 of 20 and 3.5 of 5 leave room for
  // chance.
  EXPECT_GT(largest.x, 15) << "fresh jitter every step";
  EXPECT_GT(largest.y, 3.5f);
}

TEST_F(MoverTest, BulletSpeedGrowsByTheSquareOfItsMultiplierEveryStep) {
  auto* bullet = Projectile<MoverBullet>();
  bullet->Lifetime = 10;
  bullet->RigidbodyProjectile = true;
  bullet->Speed = 60;
  bullet->SpeedMult = 2;
  std::vector<float> speeds;
  for (int i = 0; i < 7; ++i) {
    Steps();
    speeds.push_back(bullet->Speed);
  }
  // A multiplier of 2 adds 2 x 2 = 4 a step: 60 becomes 64, then 68, up to 80, where it stays.
  EXPECT_EQ(speeds, (std::vector<float>{64, 68, 72, 76, 80, 80, 80}));
  EXPECT_TRUE(Near(Velocity(*bullet), {0, 0, 80 * kStep}));
}

TEST_F(MoverTest, FreeBulletTurnsItsNoseAlongItsPathAndGoesAtItsLifetime) {
  auto* bullet = Projectile<MoverBullet>();
  bullet->Lifetime = 1;
  Rigidbody* body = bullet->GetComponent<Rigidbody>();
  body->useGravity = true;
  // Sideways to the nose, which starts along +z, so a nose found on the path must have turned
  // there.
  body->SetVelocity({30, 0, 0});
  Steps(5);
  const Vec3 path = Normalized(body->velocity());
  EXPECT_LT(path.y, 0) << "falling";
  EXPECT_TRUE(Near(bullet->transform().forward(), path, 0.02f));
  // The two checks bracket the end of a one-second life counted from the first frame at 0.02 s.
  RunUntil(0.98);
  EXPECT_NE(FindObject("projectile"), nullptr);
  RunUntil(1.06);
  EXPECT_EQ(FindObject("projectile"), nullptr);
}

TEST_F(MoverTest, MissileBurstsHalfASecondBeforeItsLifetimeEnds) {
  auto* missile = Projectile<MoverMYMissile>();
  auto* impact = missile->gameObject().AddComponent<Damage>();
  impact->Effect = MakeTemplate("flash", {});
  // The first frame comes at 0.02 s, so the burst is due at 4.52 s.
  RunUntil(4.46);
  ASSERT_NE(FindObject("projectile"), nullptr);
  EXPECT_EQ(FindObject("flash(Clone)"), nullptr);
  RunUntil(4.54);
  EXPECT_EQ(FindObject("projectile"), nullptr);
  EXPECT_NE(FindObject("flash(Clone)"), nullptr) << "burst with its hit effect";

  // Without an impact behaviour the missile simply goes at the end of its lifetime.
  auto* quiet = Projectile<MoverMissile>();
  quiet->gameObject().SetName("quiet");
  // The clock is already past 4.5 s here, so times count from this missile's making. Still there
  // at 4.9 s, it did not burst at 4.5 s.
  const double born = Time::time();
  RunUntil(born + 4.9);
  EXPECT_NE(FindObject("quiet"), nullptr);
  RunUntil(born + 5.1);
  EXPECT_EQ(FindObject("quiet"), nullptr);
}

TEST_F(MoverTest, SeekerPicksTheNearestCandidateOverAllTagsAfterItsWait) {
  const std::vector<std::vector<std::string>> orders = {{"Enemy", "AirEnemy"},
                                                        {"AirEnemy", "Enemy"}};
  // The jet lies 30.4 away and the tank 50. Both tag orders must give the jet, so the order of the
  // tags does not decide.
  Tagged("tank", "Enemy", {0, 0, 50});
  SceneObject* jet = Tagged("jet", "AirEnemy", {5, 0, 30});
  Tagged("wide", "AirEnemy", {30, 0, 10});  // outside the nose's cone
  for (const auto& tags : orders) {
    SCOPED_TRACE(tags.front());
    auto* missile = Projectile<MoverMYMissile>();
    missile->Noise = Vec3::zero();
    missile->Damping = 0;  // keeps the nose where it is
    missile->Seeker = true;
    missile->TargetTag = tags;
    Steps(41);
    EXPECT_FALSE(missile->Target) << "the first 41 frames only count";
    Steps();
    EXPECT_EQ(missile->Target.get(), jet);
    EXPECT_TRUE(missile->locked);
    Destroy(&missile->gameObject());
  }
}

TEST_F(MoverTest, HomingMissileAimsAboveItsTargetAndLosesItOutsideTheCone) {
  SceneObject* jet = Tagged("jet", "Enemy", {0, 0, 100});
  jet->transform().SetRotation(Quat::Euler(0, 0, 90));  // rolled: its up axis points to -x
  auto* missile = Projectile<MoverMYMissile>();
  missile->Noise = Vec3::zero();
  missile->Damping = 1000;  // turns all the way in one frame
  missile->Target = jet;
  Steps();
  // Two units along the jet's own up axis: (-2, 0, 100), not (0, 2, 100) as with world up.
  const Vec3 aim = jet->transform().position() + jet->transform().up() * 2;
  EXPECT_TRUE(Near(missile->transform().forward(), Normalized(aim), 1e-3f));

  jet->transform().SetPosition({100, 0, -50});
  missile->Damping = 0;
  Steps();
  EXPECT_FALSE(missile->Target);
  jet->transform().SetPosition({0, 0, 100});
  // Sixty steps outlast the wait of 41 frames after which a seeker would pick the jet.
  Steps(60);
  EXPECT_FALSE(missile->Target) << "a missile that is not a seeker flies on straight";
}

TEST_F(MoverTest, EnemyMissileChasesTheGunshipFromItsFirstFrame) {
  SceneObject* gunship = Tagged("Player", "Player", {20, 10, 100});
  auto* missile = Projectile<MoverGuideMissile>();
  missile->Noise = Vec3::zero();
  missile->Damping = 1000;
  missile->GetComponent<Rigidbody>()->SetAngularVelocity({1, 0, 0});
  Steps();
  EXPECT_EQ(missile->Target.get(), gunship);
  EXPECT_TRUE(Near(missile->transform().forward(), Normalized(Vec3{20, 12, 103}), 1e-3f))
      << "2 units above the gunship and 3 toward world +z";

  // Behind the missile, whose nose stays put with Damping at 0, so the gunship is out of the cone.
  gunship->transform().SetPosition({0, 0, -100});
  missile->Damping = 0;
  Steps();
  EXPECT_FALSE(missile->Target);
  EXPECT_TRUE(Near(missile->GetComponent<Rigidbody>()->angularVelocity(), {}))
      << "losing the gunship stops the missile's spin";
}

}  // namespace
}  // namespace sky::test

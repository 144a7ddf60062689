/*
 * Flies the jet's flight model with the pilot switched off, so that the tests' own settings steer
 * it. A test picks straight flight (Sangsung) or pursuit of a point (FollowTarget), runs frames
 * and reads the pose, MoveSpeed or the body's velocity. Straight flight moves the jet while its
 * body sleeps; pursuit shows in the body's velocity. The last test parks the flight model too and
 * drops the body onto tagged ground.
 */
#include "game/enemies/flight_on_hit.h"
#include "game/enemies/jet_fixture.h"
#include "platform/reflect.h"

namespace sky {
namespace {

using test::JetTest;

// The flight model alone: the pilot stays off.
class JetFlightTest : public JetTest {
 protected:
  void SetUp() override {
    JetTest::SetUp();
    pilot->SetEnabled(false);
  }
};

TEST_F(JetFlightTest, StraightFlightPushesTheSleepingBodyAlongTheNose) {
  jet->transform().SetRotation(Quat::Euler(0, 90, 0));
  flight->Sangsung = true;
  Frames();
  const Vec3 from = Position();
  RunFor(2);
  // Straight flight covers 40 units a second, along x because the yaw of 90 turned the nose there.
  EXPECT_NEAR(Position().x - from.x, 80, 1);
  EXPECT_NEAR(Position().z, from.z, 1e-3f);
  EXPECT_NEAR(Position().y, from.y, 1e-3f);
  EXPECT_EQ(body->velocity(), Vec3::zero()) << "the body is held asleep";
}

TEST_F(JetFlightTest, FollowsItsTargetPointAtCruiseSpeedPlusAFadingBoost) {
  flight->FollowTarget = true;
  flight->PositionTarget = {400, 200, 400};
  flight->positionTarget = Position() + Vec3{0, 0, 100};
  RunFor(1);
  // The boost fades by the step's fraction: 50 + 50 * 0.98^50 after a second of steps.
  EXPECT_NEAR(flight->MoveSpeed, 50 + 50 * std::pow(0.98f, 50), 0.5f);
  // The boost is near 68 by now; 200 more steps bring it to 50 + 50 * 0.98^250, about 50.3.
  RunFor(4);
  const Vec3 toTarget = Normalized(flight->PositionTarget - Position());
  EXPECT_GT(Dot(jet->transform().forward(), toTarget), 0.9f) << "turned toward the point";
  EXPECT_NEAR(Length(body->velocity()), flight->Speed + flight->MoveSpeed, 2);
  EXPECT_GT(Dot(Normalized(body->velocity()), jet->transform().forward()), 0.99f);
}

TEST_F(JetFlightTest, BanksAndPitchesTowardAPointToTheSide) {
  flight->FollowTarget = true;
  flight->RotationSpeed = 0;  // only the correction turns it
  flight->relx = 1;
  flight->rely = 1;
  flight->PositionTarget = flight->positionTarget = Position() + Vec3{100, 100, 100};
  Frames(2);  // one physics step
  const Vec3 e = jet->transform().eulerAngles();
  // Euler angles read back in 0 to 360, so a nose slightly up shows as just under 360; DeltaAngle
  // makes that a small negative number.
  EXPECT_GT(Mathf::DeltaAngle(0, e.x), -1.01f);
  EXPECT_LT(Mathf::DeltaAngle(0, e.x), 0) << "nose up toward a point above";
  EXPECT_LT(Mathf::DeltaAngle(0, e.z), 0) << "banked against a point on the right";
}

TEST_F(JetFlightTest, WithoutATargetPointItSlowsToAStop) {
  body->SetVelocity({0, 0, 150});
  RunFor(2);
  EXPECT_LT(Length(body->velocity()), 0.1f);
}

TEST_F(JetFlightTest, SpeedUpPullsTheBoostTowardItsMaximum) {
  Frames();
  flight->SpeedUp();
  // One call closes a sixth of a gap of 900, so 100 becomes 250.
  EXPECT_NEAR(flight->MoveSpeed, 100 + 900.0f / 6, 1e-3f);
}

TEST_F(JetFlightTest, WithoutARigidBodyOnlyStraightFlightMoves) {
  SceneObject* bare = Make("f16a", {0, 300, 0}, "AirEnemy");
  FlightSystem* model = bare->AddComponent<FlightSystem>();
  model->FollowTarget = true;
  model->PositionTarget = {0, 300, 1000};
  RunFor(1);
  EXPECT_EQ(bare->transform().position(), (Vec3{0, 300, 0}));
  model->Sangsung = true;
  RunFor(1);
  EXPECT_NEAR(bare->transform().position().z, 40, 1);
}

TEST_F(JetFlightTest, GroundContactCostsTheJetAHitButOtherContactsDoNot) {
  // Left on without a target point, the flight model would brake the fall.
  flight->SetEnabled(false);
  auto* hp = jet->AddComponent<DamageManager>();
  auto* crash = jet->AddComponent<FlightOnHit>();
  crash->Tag = {"Terrain", "water"};
  struct Case {
    const char* tag;
    float hpAfter;
  };
  float hpNow = 750;
  // HP carries over, so the order of the cases matters: each harmful contact takes 200 more. The
  // ground's top is at 190 and the hull's underside at 199, so at 40 units a second they meet well
  // within the half second.
  for (const Case c : {Case{"Untagged", 750}, Case{"Terrain", 550}, Case{"water", 350}}) {
    SCOPED_TRACE(c.tag);
    SceneObject* ground = Wall("ground", {0, 185, 20}, {100, 10, 100}, c.tag);
    jet->transform().SetPosition({0, 200, 0});
    body->SetVelocity({0, -40, 0});
    RunFor(0.5);
    EXPECT_EQ(hp->HP, c.hpAfter);
    hpNow = hp->HP;
    Destroy(ground);
    Frames();
  }
  EXPECT_EQ(hpNow, 350);
}

}  // namespace
}  // namespace sky

/*
 * Tests the attack pilot of a helicopter as a state machine, together with its missile rail. In
 * Attack it closes on the target and keeps a height gap; a target too near or too far off the nose
 * sends it to Idle, which flies straight on, then to Turn, which swings it round until it can
 * attack again. An obstacle ahead sends it to Avoid, which ends in Idle. The pilot grants or
 * withdraws the rail's permission, while the rail keeps its own launch interval. Some tests set a
 * state and its time stamps directly rather than flying into them.
 */
#include <string>

#include "game/damage/combat_fixture.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/shoot_guide_missile.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {
namespace {

// An attack helicopter at (0, 100, 0) with its nose along +z, hunting the "Player".
class HelicopterTest : public test::CombatTest {
 protected:
  void SetUp() override {
    player = Make("Player", {0, 100, 1000}, "Player");
    heli = Make("HelicopterEnemy", {0, 100, 0}, "AirEnemy");
    rail = heli->AddComponent<ShootGuideMissile>();
    rail->missile = MakeTemplate("bullet_rocket enemy");
    rail->shootPos = heli;
    pilot = heli->AddComponent<HelicopterBehaviourF>();
  }
  Vec3 Position() const { return heli->transform().position(); }
  float Yaw() const { return Mathf::DeltaAngle(0, heli->transform().eulerAngles().y); }
  static SceneObject* Wall(const char* name, Vec3 at, Vec3 size, const char* tag = "Untagged") {
    SceneObject* o = Make(name, at, tag);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  int Missiles() { return Count("bullet_rocket enemy(Clone)"); }

  SceneObject* player = nullptr;
  SceneObject* heli = nullptr;
  ShootGuideMissile* rail = nullptr;
  HelicopterBehaviourF* pilot = nullptr;
};

TEST_F(HelicopterTest, KeepsAVerticalGapOfTwentyToItsTarget) {
  struct Case {
    float targetOffset;  // target height minus own height
    float heightAfterOneSecond;
    float heightAtRest;
  };
  // With the target 10 below, the gap is 10, so it climbs at 3 units per second to 103 after one
  // second and rests at 110, a gap of 20. With 25 the gap is already wide enough and it stays. A
  // level target, a gap of 0, also leaves it where it is.
  const Case cases[] = {{-10, 103, 110}, {-25, 100, 100}, {0, 100, 100}, {10, 97, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetOffset);
    heli->transform().SetPosition({0, 100, 0});
    player->transform().SetPosition({0, 100 + c.targetOffset, 1000});
    RunFor(1);
    EXPECT_NEAR(Position().y, c.heightAfterOneSecond, 0.06f);
    RunFor(4);
    EXPECT_NEAR(Position().y, c.heightAtRest, 0.06f);
    EXPECT_EQ(pilot->heliState, HeliState::Attack);
  }
}

TEST_F(HelicopterTest, ChasesOrBreaksAwayByDistanceAndBearing) {
  struct Case {
    float distance;
    float bearing;  // degrees right of the nose
    HeliState next;
  };
  const Case cases[] = {{16, 30, HeliState::Attack},
                        {14, 30, HeliState::Idle},
                        {16, 61, HeliState::Idle},
                        {40, 59, HeliState::Attack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " at " + std::to_string(c.bearing));
    pilot->heliState = HeliState::Attack;
    heli->transform().SetPositionAndRotation({0, 100, 0}, Quat::identity());
    const float b = Mathf::Deg2Rad * c.bearing;
    // The target is 40 below, so the height rule stays out and the step is level. distY must still
    // equal the ground distance: at 16 the true distance would be about 43.
    player->transform().SetPosition({c.distance * std::sin(b), 60, c.distance * std::cos(b)});
    Frames();
    EXPECT_EQ(pilot->heliState, c.next);
    EXPECT_NEAR(pilot->distY, c.distance, 1e-3f);
    if (c.next == HeliState::Attack) {
      EXPECT_TRUE(rail->shootable);
      EXPECT_GT(Yaw(), 0) << "the nose swings toward the target";
      EXPECT_LT(Yaw(), c.bearing * 0.01f);
      EXPECT_NEAR(Length(Position() - Vec3{0, 100, 0}), 10.0f / 60, 1e-4f);
    } else {
      EXPECT_FALSE(rail->shootable);
      EXPECT_EQ(Position(), (Vec3{0, 100, 0})) << "a break-away frame does nothing more";
      EXPECT_NEAR(pilot->initIdleTime, Time::time(), 1e-4);
    }
  }
}

TEST_F(HelicopterTest, ChaseLaunchesAMissileEveryThreeSeconds) {
  // The checks fall at 2.95, 3.05, 5.95 and 6.1 s, on either side of 3 and 6.
  RunFor(2.95);
  EXPECT_EQ(Missiles(), 0);
  RunFor(0.1);
  EXPECT_EQ(Missiles(), 1);
  RunFor(2.9);
  EXPECT_EQ(Missiles(), 1);
  RunFor(0.15);
  EXPECT_EQ(Missiles(), 2);
}

TEST_F(HelicopterTest, LaunchIntervalRunsOnWhilePermissionIsOff) {
  pilot->SetEnabled(false);
  RunFor(5);
  EXPECT_EQ(Missiles(), 0);
  rail->shootable = true;
  Frames();
  EXPECT_EQ(Missiles(), 1) << "the first permitted frame after a long pause launches at once";
  RunFor(2.9);
  EXPECT_EQ(Missiles(), 1);
}

TEST_F(HelicopterTest, ProjectilesAheadFreezeTheFrameButObstaclesSendItAvoiding) {
  for (const char* tag : {"bullet", "missile", "Untagged"}) {
    SCOPED_TRACE(tag);
    pilot->heliState = HeliState::Attack;
    heli->transform().SetPositionAndRotation({0, 100, 0}, Quat::identity());
    // Permission starts on, so finding it off shows that the pilot withdrew it.
    rail->shootable = true;
    SceneObject* thing = Wall("thing", {0, 100, 30}, {4, 4, 1}, tag);
    Frames(5);
    const bool obstacle = std::string(tag) == "Untagged";
    EXPECT_EQ(pilot->heliState, obstacle ? HeliState::Avoid : HeliState::Attack);
    EXPECT_FALSE(rail->shootable);
    if (!obstacle) {
      EXPECT_EQ(Position(), (Vec3{0, 100, 0}));
      EXPECT_EQ(Yaw(), 0);
    }
    Destroy(thing);
    Frames();
  }
}

TEST_F(HelicopterTest, ComesAboutToTheRightAfterItsIdleTime) {
  player->transform().SetPosition({0, 100, -200});  // behind it
  Frames();
  ASSERT_EQ(pilot->heliState, HeliState::Idle);
  const double brokeAway = pilot->initIdleTime;
  while (Time::time() - brokeAway < 9.95) Frames();
  EXPECT_EQ(pilot->heliState, HeliState::Idle);
  EXPECT_NEAR(Position().z, 10 * (Time::time() - brokeAway), 0.2f);
  // The switch comes on the first frame past 10 s; 10.02 allows for one frame of 1/60 s.
  RunUntil([&] { return pilot->heliState != HeliState::Idle; });
  ASSERT_EQ(pilot->heliState, HeliState::Turn);
  EXPECT_GT(Time::time() - brokeAway, 10);
  EXPECT_LT(Time::time() - brokeAway, 10.02);
  const Vec3 turnedAt = Position();
  RunFor(1);
  EXPECT_NEAR(Yaw(), 50, 1) << "always to the right, 50 degrees per second";
  EXPECT_EQ(Position(), turnedAt);
  // The target is straight behind, 180 degrees off; 160 degrees at 50 per second take 3.2 s and
  // leave 20, so it is attacking by 3.5 s.
  RunFor(2.5);
  EXPECT_EQ(pilot->heliState, HeliState::Attack);
  EXPECT_LE(pilot->angle, 20.5f);
}

TEST_F(HelicopterTest, IdleAfterAvoidingKeepsTheOldBreakAwayStamp) {
  RunFor(12);
  pilot->heliState = HeliState::Avoid;
  // At 12 s a turn stamp of 0 lets Avoid end at once. The idle stamp of 1 is already 11 s old, so
  // Idle passes on the very next frame instead of lasting 10 s.
  pilot->initTurnTime = 0;
  pilot->initIdleTime = 1;
  Frames();
  EXPECT_EQ(pilot->heliState, HeliState::Idle);
  Frames();
  EXPECT_EQ(pilot->heliState, HeliState::Turn);
}

TEST_F(HelicopterTest, AvoidsAWallByYawingAwayWithoutAdvancing) {
  for (bool blockedRight : {true, false}) {
    SCOPED_TRACE(blockedRight);
    heli->transform().SetPositionAndRotation({0, 100, 0}, Quat::identity());
    pilot->heliState = HeliState::Avoid;
    // The wall is 80 wide, so it is still ahead after 10 degrees of yaw, when the nose points
    // about 5 units to the side at that distance.
    SceneObject* wall = Wall("wall", {0, 100, 30}, {80, 40, 2});
    SceneObject* side = blockedRight ? Wall("cliff", {20, 100, 0}, {2, 40, 40}) : nullptr;
    RunFor(1);
    EXPECT_NEAR(Yaw(), blockedRight ? 10 : -10, 0.3f);
    EXPECT_EQ(Position(), (Vec3{0, 100, 0}));
    EXPECT_EQ(pilot->heliState, HeliState::Avoid);
    // The stamp keeps moving with the clock while the way is blocked, so the wait counts from the
    // last obstacle.
    EXPECT_NEAR(pilot->initTurnTime, Time::time(), 1e-4);
    Destroy(wall);
    if (side) Destroy(side);
    Frames();
  }
}

TEST_F(HelicopterTest, ClimbsOffTheGroundThenReturnsToIdleSevenSecondsLater) {
  Wall("ground", {0, 79, 0}, {2000, 2, 2000});  // its top at 80, 20 below the helicopter
  pilot->heliState = HeliState::Avoid;
  double lastRise = 0;
  float height = Position().y;
  // The climb of 5 units takes a second and the wait 7 more, so 12 s are enough; in those 7 s it
  // covers about 70 units, hence more than 50 ahead.
  for (int i = 0; i < 60 * 12 && pilot->heliState == HeliState::Avoid; ++i) {
    Frames();
    if (Position().y > height) {
      EXPECT_NEAR(Position().y - height, 5.0f / 60, 1e-4f);
      lastRise = Time::time();
    }
    height = Position().y;
  }
  ASSERT_EQ(pilot->heliState, HeliState::Idle);
  EXPECT_NEAR(height, 105, 0.1f);
  EXPECT_GT(Position().z, 50) << "it flew on once clear";
  EXPECT_GT(Time::time() - lastRise, 7);
  EXPECT_LT(Time::time() - lastRise, 7.04);
}

TEST_F(HelicopterTest, UnknownStateOrLostTargetLeavesItMotionlessButArmed) {
  Frames();
  ASSERT_TRUE(rail->shootable);
  // The lost target comes last, since no later pass could bring it back.
  for (bool loseTarget : {false, true}) {
    SCOPED_TRACE(loseTarget);
    if (loseTarget) {
      pilot->heliState = HeliState::Attack;
      Destroy(player);
    } else {
      pilot->heliState = static_cast<HeliState>(7);
    }
    Frames();
    const Vec3 at = Position();
    const int before = Missiles();
    RunFor(3.1);
    EXPECT_EQ(Position(), at);
    EXPECT_EQ(Yaw(), 0);
    EXPECT_TRUE(rail->shootable);
    EXPECT_EQ(Missiles(), before + 1) << "a rail left armed keeps launching";
  }
}

TEST_F(HelicopterTest, SceneGivesTheStateByNameOrNumber) {
  const FieldDesc* field = TypeOf<HelicopterBehaviourF>().FindField("heliState");
  ASSERT_NE(field, nullptr);
  // The call to assign needs a context, but an enum refers to nothing in the scene, so these stubs
  // do no work.
  struct NoLoad : LoadContext {
    void DeferReference(const Value&, Bind) override {}
    std::optional<std::string> ResolveTemplate(const Value&, Template&) override { return {}; }
    std::optional<std::string> ResolveTexture(const Value&, Texture&) override { return {}; }
    std::optional<std::string> ResolveClip(const Value&, AudioClip&) override { return {}; }
  } ctx;
  // A true result means an error, hence EXPECT_FALSE for success.
  EXPECT_FALSE(field->assign(*pilot, Value("Avoid"), ctx));
  EXPECT_EQ(pilot->heliState, HeliState::Avoid);
  EXPECT_FALSE(field->assign(*pilot, Value(2), ctx));
  EXPECT_EQ(pilot->heliState, HeliState::Turn);
  EXPECT_TRUE(field->assign(*pilot, Value("Hover"), ctx));
}

}  // namespace
}  // namespace sky

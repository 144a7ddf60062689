// The human-limited pilot keeps to its table of limits: it reacts no sooner than a person, taps
// keys no faster than fingers do, and goes only after what the screen shows.
#include "game/player/human_pilot.h"

#include <map>

#include "content_world.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/shoot_guide_missile.h"
#include "platform/physics.h"

namespace sky::test {
namespace {

using Key = HumanHands::Key;

class HumanPilotTest : public ContentWorld {
 protected:
  HumanPilot* Fly(SceneObject* player) {
    auto* pilot = player->GetComponent<HumanPilot>();
    pilot->Engage();
    PlayerControl::LetsGo = true;
    return pilot;
  }
  static bool Turning(const HumanHands::Change& c) {
    return c.key == Key::TurnLeft || c.key == Key::TurnRight;
  }
};

TEST_F(HumanPilotTest, ActsOnAnEnemyOnlyAReactionTimeAfterItShows) {
  SceneObject* player = Gunship({0, 70, 0});
  HumanPilot* pilot = Fly(player);
  Steps(30);  // nothing to see: it flies on, looking
  for (const auto& c : pilot->hands().log()) EXPECT_FALSE(Turning(c));
  EXPECT_EQ(pilot->target(), nullptr);

  const double shown = Time::time();
  StillDrone({300, 90, 200});  // off to the right and above
  RunFor(3);
  ASSERT_NE(pilot->target(), nullptr);
  double firstTurn = -1;
  for (const auto& c : pilot->hands().log())
    if (Turning(c) && c.down) {
      firstTurn = c.time;
      break;
    }
  ASSERT_GE(firstTurn, 0) << "it turns toward the drone";
  EXPECT_GE(firstTurn - shown, HumanPilot::limits().reactionTime - 1e-6);
  EXPECT_GE(HumanPilot::limits().reactionTime, 0.25f) << "a person's reaction";
}

TEST_F(HumanPilotTest, PressesNoKeyFasterThanAFingerTaps) {
  SceneObject* player = Gunship({0, 70, 0});
  HumanPilot* pilot = Fly(player);
  StillDrone({-150, 95, 250});
  StillDrone({200, 50, 500});
  RunFor(25);
  std::map<Key, double> last;
  int changes = 0;
  bool fired = false;
  for (const auto& c : pilot->hands().log()) {
    if (last.contains(c.key)) {
      EXPECT_GE(c.time - last[c.key], HumanPilot::limits().keyInterval - 1e-6)
          << "key " << c.key << " at " << c.time;
    }
    last[c.key] = c.time;
    ++changes;
    fired = fired || (c.key == Key::Gun && c.down);
  }
  EXPECT_GT(changes, 20) << "it flew and fought";
  EXPECT_TRUE(fired) << "and held the gun's key with a drone under the crosshair";
}

TEST_F(HumanPilotTest, GoesOnlyAfterWhatTheScreenAndRadarShow) {
  SceneObject* player = Gunship({0, 70, 0});
  HumanPilot* pilot = Fly(player);
  // Far behind, beyond what the markers and the radar show.
  StillDrone({0, 80, -(HumanPilot::limits().sightRange + 500)});
  RunFor(5);
  EXPECT_EQ(pilot->target(), nullptr);
  for (const auto& c : pilot->hands().log()) EXPECT_FALSE(Turning(c)) << "at " << c.time;
}

TEST_F(HumanPilotTest, TurnsAwayFromAHillsideTooHighToClimbRatherThanPressOnIntoIt) {
  // A mountain face 50 ahead whose top lies above the highest the gunship climbs, and a drone
  // beyond it that draws the pilot on.
  SceneObject* player = Gunship({0, 90, -30});
  SceneObject* hill = CreateObject("Mountain");
  hill->SetTag("Terrain");
  hill->transform().SetPosition({0, 75, 220});
  hill->AddComponent<BoxCollider>()->size = {600, 150, 400};
  StillDrone({0, 95, 650});
  HumanPilot* pilot = Fly(player);
  float widest = 0;
  for (double start = Time::time(), end = start + 10; Time::time() < end;) {
    Steps();
    const float heading = Mathf::DeltaAngle(0, player->transform().eulerAngles().y);
    widest = Mathf::Max(widest, Mathf::Abs(heading));
    if (Time::time() - start > 1 && Mathf::Abs(heading) < 25) {
      EXPECT_FALSE(pilot->hands().held(Key::FlyForward)) << "into the face at " << Time::time();
    }
  }
  EXPECT_GT(widest, 35) << "it turned away along the face";
}

TEST_F(HumanPilotTest, HoldsItsFireWhileAHouseStandsBetweenItAndTheTarget) {
  SceneObject* player = Gunship({0, 70, 0});
  SceneObject* house = CreateObject("house");
  house->transform().SetPosition({0, 70, 60});
  house->AddComponent<BoxCollider>()->size = {30, 30, 10};
  StillDrone({0, 72, 160});
  HumanPilot* pilot = Fly(player);
  const auto fired = [&] {
    for (const auto& c : pilot->hands().log())
      if (c.key == Key::Gun && c.down) return true;
    return false;
  };
  RunFor(5);
  ASSERT_NE(pilot->target(), nullptr) << "the radar shows it";
  EXPECT_FALSE(fired()) << "rounds would strike the house";
  Destroy(house);
  RunFor(5);
  EXPECT_TRUE(fired()) << "in plain sight";
}

TEST_F(HumanPilotTest, ClimbsTowardAnEnemyFarAboveAndBacksOffFromOneAboveItsReach) {
  // Far above and the gunship low: the nose up and flying on is the way up to its height. At
  // the top of the climb with the drone still far above: back off on the level for room.
  struct Case {
    float height;
    bool climbs;
  };
  for (const Case& c : {Case{50, true}, Case{109, false}}) {
    SCOPED_TRACE(c.height);
    SceneObject* player = Gunship({0, c.height, 0});
    SceneObject* drone = StillDrone({0, c.height + 45, 20});
    HumanPilot* pilot = Fly(player);
    RunFor(1.5);
    EXPECT_EQ(pilot->hands().held(Key::NoseUp), c.climbs);
    EXPECT_EQ(pilot->hands().held(Key::FlyForward), c.climbs);
    EXPECT_EQ(pilot->hands().held(Key::FlyBack), !c.climbs);
    Destroy(player);
    Destroy(drone);
    Steps();
  }
}

TEST_F(HumanPilotTest, BacksOffOnceAClimbTowardAnEnemyAboveGainsNothing) {
  // Just under the top of its climb, with a drone far above: the climb soon stops gaining
  // height, and it backs away for room instead of hanging there with the nose up.
  SceneObject* player = Gunship({0, 104, 0});
  StillDrone({0, 150, 30});
  HumanPilot* pilot = Fly(player);
  RunFor(8);
  EXPECT_TRUE(pilot->hands().held(Key::FlyBack));
  EXPECT_FALSE(pilot->hands().held(Key::FlyForward));
}

TEST_F(HumanPilotTest, WaitsForAJetOutOfReachRatherThanChaseIt) {
  // An aircraft far ahead crossing from left to right: a slow one it flies after, a jet it
  // faces and lets come back.
  for (const float speed : {10.0f, 120.0f}) {
    SCOPED_TRACE(speed);
    SceneObject* player = Gunship({0, 70, 0});
    SceneObject* plane = StillDrone({-300, 90, 900});
    HumanPilot* pilot = Fly(player);
    bool chased = false;
    for (double start = Time::time(), end = start + 5; Time::time() < end;) {
      plane->transform().SetPosition(plane->transform().position() + Vec3(speed * kStep, 0, 0));
      Steps();
      // Its first looks cannot tell yet how fast it goes.
      if (Time::time() - start > 2) chased = chased || pilot->hands().held(Key::FlyForward);
    }
    EXPECT_EQ(chased, speed < 60);
    Destroy(player);
    Destroy(plane);
    Steps();
  }
}

TEST_F(HumanPilotTest, FliesOnPastAHouseThatStillHidesTheTargetUpClose) {
  SceneObject* player = Gunship({0, 70, 0});
  SceneObject* house = CreateObject("house");
  house->transform().SetPosition({0, 70, 30});
  house->AddComponent<BoxCollider>()->size = {30, 30, 10};
  StillDrone({0, 72, 60});
  HumanPilot* pilot = Fly(player);
  RunFor(2);
  EXPECT_TRUE(pilot->hands().held(Key::FlyForward)) << "hovering here shows nothing new";
}

TEST_F(HumanPilotTest, FliesOnPastATargetSteepBelowWhenLandBehindLeavesNoRoomToBackOff) {
  SceneObject* player = Gunship({0, 45, 0});
  SceneObject* slope = CreateObject("Mountain");
  slope->SetTag("Terrain");
  slope->transform().SetPosition({0, 0, -40});
  slope->AddComponent<BoxCollider>()->size = {200, 80, 40};  // its top at 40, just behind
  StillDrone({0, 5, 20});                                      // 60 degrees below the nose
  HumanPilot* pilot = Fly(player);
  RunFor(2);
  EXPECT_FALSE(pilot->hands().held(Key::FlyBack));
  EXPECT_TRUE(pilot->hands().held(Key::FlyForward)) << "hanging over it helps nobody";
}

}  // namespace
}  // namespace sky::test

/*
 * Puts the jet's pilot into one situation at a time and checks the state it lands in. The pilot
 * patrols, locks onto the gunship, attacks, breaks away into a timed cruise and returns to the
 * attack; a climb cuts in when the jet is low or faces an obstacle. It steers through the flight
 * model, whose straight-flight flag, boost and target point the tests read along with AIstate.
 * State outlives a case, so the loops put back what the next case depends on.
 */
#include <string>

#include "game/enemies/jet_fixture.h"
#include "platform/reflect.h"

namespace sky {
namespace {

using test::JetTest;

// The flight model runs its first frame (and finds the weapons) with the gunship out of range.
class JetPilotTest : public JetTest {
 protected:
  void SetUp() override {
    JetTest::SetUp();
    Frames();
    pilot->AIstate = AIState::Patrol;
  }
};

TEST_F(JetPilotTest, FiresWithinRangeAndConeAndBreaksAwayInsideAThird) {
  struct Case {
    const char* what;
    Vec3 target;
    float attackDirection;
    bool fires, speedsUp, breaksAway;
  };
  // The firing range of 300 includes its end, while the break-away needs less than a third of it,
  // so 100 itself does not count. The cone compares cosines: one unit aside at 200 gives 0.99999,
  // which misses a limit of 1.
  const Case cases[] = {
      {"exactly at the firing range", {0, 200, 300}, 0.5f, true, false, false},
      {"just beyond it", {0, 200, 300.5f}, 0.5f, false, true, false},
      {"cosine exactly at the limit", {0, 200, 200}, 1, true, false, false},
      {"just outside the cone", {1, 200, 200}, 1, false, false, false},
      {"at 99: shot, then the break-away", {0, 200, 99}, 0.5f, true, false, true},
      {"at 100: no break-away", {0, 200, 100}, 0.5f, true, false, false},
      {"close but behind", {0, 200, -50}, 0.5f, false, false, false},
  };
  pilot->AttackRate = -1;  // every roll wins
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pilot->AIstate = AIState::Attacking;
    pilot->AttackDirection = c.attackDirection;
    flight->MoveSpeed = 100;
    Frames();  // a new frame for the launcher's rate
    pilot->AIstate = AIState::Attacking;
    const int before = Shots();
    // The target is an offset from the jet's present position, since frames run between the cases.
    // The result is true whether or not a shot was fired.
    EXPECT_TRUE(pilot->shootTarget(Position() + (c.target - Vec3{0, 200, 0})));
    EXPECT_EQ(Shots(), before + (c.fires ? 1 : 0));
    EXPECT_EQ(flight->MoveSpeed > 100, c.speedsUp);
    EXPECT_EQ(pilot->AIstate == AIState::TurnPosition, c.breaksAway);
    if (c.breaksAway) {
      EXPECT_NEAR(pilot->timestatetemp, Time::time(), 1e-4);
      for (float axis : {pilot->directionTurn.x, pilot->directionTurn.z}) {
        EXPECT_GE(axis, -1.8f);
        EXPECT_LE(axis, 0.2f);
      }
      EXPECT_GE(pilot->directionTurn.y, -1.8f);
      EXPECT_LE(pilot->directionTurn.y, 1.2f);
    }
  }
}

TEST_F(JetPilotTest, LosingRollsDoNotFire) {
  // A higher AttackRate means fewer shots: at -1 every roll wins, at 99 none of these thirty does.
  pilot->AttackRate = 99;
  for (int i = 0; i < 30; ++i) {
    Frames();
    pilot->shootTarget(Position() + Vec3{0, 0, 200});
  }
  EXPECT_EQ(Shots(), 0);
}

TEST_F(JetPilotTest, ClimbsWhenLowOrFacingAWallButNotForProjectiles) {
  struct Case {
    const char* what;
    float height;
    const char* ahead;  // tag of a wall 50 units ahead; null for none
    bool climbs;
  };
  const Case cases[] = {
      {"cruising at 120", 120, nullptr, false},
      {"at 100", 100, nullptr, false},
      {"at 99", 99, nullptr, true},
      {"a wall ahead", 120, "Untagged", true},
      {"a bullet ahead", 120, "bullet", false},
      {"a missile ahead", 120, "missile", false},
      {"the ground ahead", 120, "Terrain", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jet->transform().SetPositionAndRotation({0, c.height, 0}, Quat::identity());
    // At 600 the gunship is beyond the firing range of 300 yet closer than the distance of about
    // 1000 at which the jet swings round to face it.
    player->transform().SetPosition({0, c.height, 600});
    pilot->AIstate = AIState::Patrol;
    // A climb in an earlier case leaves straight flight on, which would hide whether this case set
    // it.
    flight->Sangsung = false;
    SceneObject* wall = c.ahead ? Wall("thing", {0, c.height, 50}, {6, 6, 2}, c.ahead) : nullptr;
    Frames();
    EXPECT_EQ(pilot->AIstate == AIState::FlyUP, c.climbs);
    EXPECT_EQ(flight->Sangsung, c.climbs) << "the climb runs in straight flight";
    EXPECT_FALSE(pilot->Urofalg) << "the request is taken at once";
    if (wall) Destroy(wall);
    Frames();
  }
}

TEST_F(JetPilotTest, LowJetAsksForTheClimbEveryFrameUntilItIsAHundredHigh) {
  jet->transform().SetPosition({0, 99.5f, 0});
  int asked = 0;
  for (int i = 0; i < 60 && Position().y < 100; ++i) {
    // With the state put back each frame, a FlyUP seen afterwards is a fresh request and not the
    // previous climb still going on.
    pilot->AIstate = AIState::Patrol;
    Frames();
    if (pilot->AIstate == AIState::FlyUP) ++asked;
  }
  EXPECT_GT(asked, 0);
  ASSERT_GE(Position().y, 100);
  pilot->AIstate = AIState::Patrol;
  Frames();
  EXPECT_NE(pilot->AIstate, AIState::FlyUP);
}

TEST_F(JetPilotTest, ClimbLevelsADivedNoseBeforePullingUpToTwentyDegrees) {
  struct Case {
    float pitch;  // as read back, 0..360 with positive values nose down
    bool levelsFirst;
  };
  // 30 is a nose 30 degrees down, 350 one 10 degrees up. Only the dive has to be levelled first,
  // and Sang360 stays false until that is done.
  const Case cases[] = {{30, true}, {350, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    jet->transform().SetPositionAndRotation({0, 60, 0}, Quat::Euler(c.pitch, 0, 0));
    pilot->AIstate = AIState::Patrol;
    Frames();
    ASSERT_EQ(pilot->AIstate, AIState::FlyUP);
    EXPECT_EQ(pilot->Sang360, !c.levelsFirst);
    if (c.levelsFirst) {
      RunFor(1);
      EXPECT_FALSE(pilot->Sang360);
      EXPECT_GT(Pitch(), 0.3f);
      EXPECT_LT(Pitch(), c.pitch / 2) << "levelling";
      RunFor(2);
      EXPECT_TRUE(pilot->Sang360) << "levelled, then set to 359.9 and pulled up";
    } else {
      EXPECT_GT(Mathf::DeltaAngle(0, Pitch()), -20);
      EXPECT_LT(Mathf::DeltaAngle(0, Pitch()), 0) << "pulled up from the first frame";
    }
    // At 40 units a second and 20 degrees up the jet gains about 14 units a second, so five
    // seconds from 60 lead to at most about 128, short of the 150 that would end the climb.
    RunFor(5);
    EXPECT_EQ(pilot->AIstate, AIState::FlyUP);
    EXPECT_NEAR(Pitch(), 340, 1);
    EXPECT_TRUE(flight->Sangsung);
  }
}

TEST_F(JetPilotTest, ClimbEndsAboveOneHundredAndFiftyInCruise) {
  // Starts in mid-climb, so what the climb would have set by now is set by hand: the pose, the
  // matching angle in SangValuex and straight flight.
  jet->transform().SetPositionAndRotation({0, 140, 0}, Quat::Euler(340, 0, 0));
  pilot->AIstate = AIState::FlyUP;
  pilot->SangValuex = 340;
  flight->Sangsung = true;
  while (Position().y <= 150) {
    ASSERT_EQ(pilot->AIstate, AIState::FlyUP);
    Frames();
  }
  // The loop stops right after the frame that passed 150, so the climb must end in that same
  // frame.
  EXPECT_EQ(pilot->AIstate, AIState::TurnPosition);
  EXPECT_FALSE(flight->Sangsung);
  EXPECT_EQ(flight->relx, 1);
  EXPECT_EQ(flight->rely, 1);
  EXPECT_EQ(flight->RotationSpeed, 1);
}

TEST_F(JetPilotTest, FarFromTheGunshipItFacesHimAtOnce) {
  struct Case {
    float distance;
    bool faces;
  };
  for (const Case c : {Case{1001, true}, Case{999, false}}) {
    SCOPED_TRACE(c.distance);
    // With the flight model parked only the pilot can turn the jet, and both distances lie beyond
    // the 900 below which the model is woken.
    flight->SetEnabled(false);
    jet->transform().SetPositionAndRotation({0, 200, 0}, Quat::Euler(0, 90, 0));
    player->transform().SetPosition({0, 200, -c.distance});
    Frames();
    const float off = Angle(jet->transform().forward(), Vec3{0, 0, -1});
    if (c.faces)
      EXPECT_LT(off, 0.01f);
    else
      EXPECT_NEAR(off, 90, 0.01f);
  }
}

TEST_F(JetPilotTest, AParkedFlightModelWakesWhenTheGunshipIsCloserThanNineHundred) {
  flight->SetEnabled(false);
  // The waking case comes last because nothing in the loop parks the model again.
  for (auto [distance, wakes] : {std::pair{900.0f, false}, std::pair{899.9f, true}}) {
    SCOPED_TRACE(distance);
    player->transform().SetPosition(Position() + Vec3{0, 0, distance});
    Frames();
    EXPECT_EQ(flight->enabled(), wakes);
  }
}

TEST_F(JetPilotTest, ClassifiesHowTheTargetMoved) {
  struct Case {
    Vec3 step;
    TargetBehavior seen;
  };
  const Case cases[] = {{{0, 0, 0}, TargetBehavior::Static},
                        {{3, 0.5f, 0}, TargetBehavior::Moving},
                        {{0, 0.6f, 0}, TargetBehavior::Flying},
                        {{0, -2, 0}, TargetBehavior::Flying}};
  pilot->Target = player;
  // Records the position that the next call compares with. From there a height change of 0.5 still
  // counts as moving, while 0.6 up or 2 down counts as flying.
  pilot->TargetBehaviorCal();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.seen));
    player->transform().SetPosition(player->transform().position() + c.step);
    pilot->TargetBehaviorCal();
    EXPECT_EQ(pilot->targetHavior, c.seen);
    EXPECT_EQ(pilot->targetpositionTemp, player->transform().position());
  }
}

TEST_F(JetPilotTest, LocksOnAfterAWinningRollAndPicksAWeapon) {
  // Three entries, though all the same gun, give the choice of weapon a range of 0 to 2 to be
  // checked against.
  weapons->WeaponLists = {gun, gun, gun};
  int frames = 0;
  while (!pilot->Target && frames++ < 600) Frames();
  ASSERT_EQ(pilot->Target.get(), player);
  EXPECT_TRUE(flight->FollowTarget);
  EXPECT_GE(pilot->WeaponSelected, 0);
  EXPECT_LT(pilot->WeaponSelected, 3);
  Frames();
  EXPECT_EQ(flight->PositionTarget, player->transform().position());
}

TEST_F(JetPilotTest, NoLockBeforeTimeToLockOrBeyondDistanceLock) {
  // Each pair opens one condition and shuts the other: first any distance will do but the time is
  // far off, then the time is up but the gunship, 500 ahead, is beyond 400.
  for (auto [timeToLock, distanceLock] : {std::pair{100.0f, 1e9f}, std::pair{0.0f, 400.0f}}) {
    pilot->TimeToLock = timeToLock;
    pilot->DistanceLock = distanceLock;
    RunFor(3);
    EXPECT_FALSE(pilot->Target);
    EXPECT_EQ(pilot->AIstate, AIState::Patrol);
  }
}

TEST_F(JetPilotTest, CruisesOffForTwentyFiveToTwentyNineSecondsThenAttacksAgain) {
  pilot->AIstate = AIState::Attacking;
  pilot->Target = player;
  // Records where the gunship stands, so that the pilot's next look finds it unmoved and calls it
  // Static.
  pilot->TargetBehaviorCal();
  flight->FollowTarget = true;
  flight->PositionTarget = flight->positionTarget = Position() + Vec3{0, 0, 100};
  pilot->turnPosition();
  const double brokeAway = pilot->timestatetemp;
  const Vec3 aimedAt = flight->PositionTarget;
  Frames();
  EXPECT_EQ(flight->relx, 0.5f);
  EXPECT_EQ(flight->RotationSpeed, 0.2f);
  EXPECT_NE(flight->PositionTarget, aimedAt) << "the target point creeps ahead";
  EXPECT_EQ(pilot->targetHavior, TargetBehavior::Static);
  EXPECT_EQ(pilot->directionTurn.y, 0) << "no climb or dive off a target that stands still";
  // A cruise that runs low climbs on the way, and the clock keeps running.
  while ((pilot->AIstate == AIState::TurnPosition || pilot->AIstate == AIState::FlyUP) &&
         Time::time() - brokeAway < 40)
    Frames();
  EXPECT_EQ(pilot->AIstate, AIState::Attacking);
  EXPECT_GT(Time::time() - brokeAway, 25);
  // The extra 0.02 covers the one frame, 1/60 of a second, by which the change of state can come
  // late.
  EXPECT_LT(Time::time() - brokeAway, 29.02);
}

TEST_F(JetPilotTest, ALostTargetSendsTheAttackBackToPatrol) {
  SceneObject* decoy = Make("decoy", {0, 200, 600});
  pilot->Target = decoy;
  pilot->AIstate = AIState::Attacking;
  Destroy(decoy);
  Frames(2);
  EXPECT_EQ(pilot->AIstate, AIState::Patrol);
}

TEST_F(JetPilotTest, SceneRequestTogglesTheAttack) {
  // At 2000 the decoy is far out of firing range, so the attack speeds up toward it. Being a
  // different object from the gunship, it also shows that the second request replaces the target.
  SceneObject* decoy = Make("decoy", {0, 200, 2000});
  pilot->Target = decoy;
  pilot->attakingflag = true;
  Frames();
  EXPECT_FALSE(pilot->attakingflag);
  EXPECT_EQ(pilot->AIstate, AIState::Attacking);
  EXPECT_GT(flight->MoveSpeed, 100) << "speeds up into the attack";
  pilot->attakingflag = true;
  Frames();
  EXPECT_EQ(pilot->Target.get(), player) << "patrols with the gunship as its target";
}

TEST_F(JetPilotTest, WithTheGunshipGoneItCruisesAndTakesItUpAgainWhenOneAppears) {
  Destroy(player);
  Frames();
  flight->SetEnabled(false);
  pilot->AIstate = AIState::Patrol;
  Frames();
  EXPECT_EQ(pilot->AIstate, AIState::TurnPosition);
  EXPECT_FALSE(flight->enabled()) << "nothing wakes it";
  // At 1500 the gunship is far enough for the instant turn and too far to wake the flight model,
  // so only the pilot can have turned the jet from +x.
  SceneObject* revived = Make("Player", Position() + Vec3{0, 0, 1500}, "Player");
  jet->transform().SetRotation(Quat::Euler(0, 90, 0));
  Frames();
  EXPECT_EQ(pilot->player.get(), revived);
  EXPECT_LT(Angle(jet->transform().forward(), Vec3{0, 0, 1}), 0.01f) << "the far turn is back";
}

TEST_F(JetPilotTest, WithoutAFlightModelOnlyTheProbesAndRequestsRun) {
  Destroy(flight);
  Frames();
  pilot->flight = nullptr;
  // A height of 50 is low enough to raise the climb request, so the state changes even though
  // nothing can carry the climb out.
  jet->transform().SetPosition({0, 50, 0});
  pilot->AIstate = AIState::Patrol;
  const Vec3 at = Position();
  Frames();
  EXPECT_EQ(pilot->AIstate, AIState::FlyUP) << "the climb request";
  EXPECT_EQ(Position(), at);
  Frames();
  EXPECT_EQ(Position(), at) << "no state step without a flight model";
}

TEST_F(JetPilotTest, SceneGivesTheStatesByNameOrNumber) {
  // Reading an enum needs neither references nor templates, so both hooks do nothing. Assign
  // returns an error on failure and nothing on success, hence EXPECT_FALSE for the good values.
  struct NoLoad : LoadContext {
    void DeferReference(const Value&, Bind) override {}
    std::optional<std::string> ResolveTemplate(const Value&, Template&) override { return {}; }
  } ctx;
  AIState state = AIState::Patrol;
  EXPECT_FALSE(FieldTraits<AIState>::Assign(state, Value("FlyUP"), ctx));
  EXPECT_EQ(state, AIState::FlyUP);
  EXPECT_FALSE(FieldTraits<AIState>::Assign(state, Value(2), ctx));
  EXPECT_EQ(state, AIState::Attacking);
  EXPECT_TRUE(FieldTraits<AIState>::Assign(state, Value("Dive"), ctx));
  TargetBehavior motion = TargetBehavior::Static;
  EXPECT_FALSE(FieldTraits<TargetBehavior>::Assign(motion, Value("Flying"), ctx));
  EXPECT_EQ(motion, TargetBehavior::Flying);
}

TEST_F(JetPilotTest, SomethingAtTheNoseEndsStraightFlightUnlessItIsTheGunship) {
  struct Case {
    const char* name;
    const char* tag;
    bool straightAfter;
  };
  // A round at the nose is no reason to climb, but it ends straight flight; anything else there
  // is an obstacle, and the climb it asks for flies straight again.
  const Case cases[] = {
      {"round", "bullet", false}, {"Player", "bullet", true}, {"rock", "Untagged", true}};
  // The exemption goes by name. The object called Player carries the bullet tag so that it asks
  // for no climb, and straight flight can only have stayed on; for the rock it is on because of
  // the climb.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jet->transform().SetPositionAndRotation({0, 120, 0}, Quat::identity());
    pilot->AIstate = AIState::Patrol;
    flight->Sangsung = true;
    // The probe reaches 3 units from the jet's middle, inside its own hull.
    SceneObject* thing = Wall(c.name, {0, 120, 2.5f}, {1, 1, 1}, c.tag);
    Frames();
    EXPECT_EQ(flight->Sangsung, c.straightAfter);
    Destroy(thing);
    Frames();
  }
}

}  // namespace
}  // namespace sky

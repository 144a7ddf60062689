/*
 * Tests how a helicopter on patrol waits, follows its route and gives way to the attack pilot. The
 * gunship's distance selects among these: beyond 600 it waits, from 600 down to 300 it patrols,
 * and below 300 the pilot is switched on and the patrol off. Since a moving helicopter changes
 * that distance, the tests place the gunship relative to it again before the frames they measure.
 */
#include <string>

#include "game/damage/combat_fixture.h"
#include "game/enemies/helicopter_behaviour.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/patrol_point.h"
#include "game/enemies/patrol_route.h"
#include "game/enemies/shoot_guide_missile.h"

namespace sky {
namespace {

// A helicopter at (0, 100, 0) under its parent, on a loop of three points that starts 200
// ahead of it, with its attack pilot off; the gunship far away.
class HelicopterPatrolTest : public test::CombatTest {
 protected:
  void SetUp() override {
    player = Make("Player", {0, 100, -5000}, "Player");
    SceneObject* routeObject = Make("Route", {0, 0, 0});
    route = routeObject->AddComponent<PatrolRoute>();
    for (Vec3 at : {Vec3{0, 100, 200}, Vec3{200, 100, 200}, Vec3{200, 100, 0}}) {
      SceneObject* point = Make("Point", at);
      point->transform().SetParent(routeObject);
      route->patrolPoints.emplace_back(point->AddComponent<PatrolPoint>());
    }
    parent = Make("Patrol", {0, 0, 0});
    heli = Make("HelicopterEnemy", {0, 100, 0}, "AirEnemy");
    heli->transform().SetParent(parent);
    heli->AddComponent<ShootGuideMissile>();
    pilot = heli->AddComponent<HelicopterBehaviourF>();
    // The pilot starts off, so finding it enabled later proves a hand-over.
    pilot->SetEnabled(false);
    patrol = heli->AddComponent<HelicopterBehaviour>();
    patrol->patrolRoute = route;
  }
  Vec3 Position() const { return heli->transform().position(); }
  // The gunship `distance` away from where the helicopter is now.
  void GunshipAt(float distance) {
    player->transform().SetPosition(Position() + Vec3{0, 0, -distance});
  }

  SceneObject* player = nullptr;
  SceneObject* parent = nullptr;
  SceneObject* heli = nullptr;
  PatrolRoute* route = nullptr;
  HelicopterBehaviourF* pilot = nullptr;
  HelicopterBehaviour* patrol = nullptr;
};

TEST_F(HelicopterPatrolTest, WaitsBeyond600PatrolsWithinAndHandsOverInside300) {
  Frames();
  ASSERT_EQ(patrol->Target.get(), player);
  ASSERT_EQ(route->activePatrollers.size(), 1u);
  EXPECT_EQ(route->activePatrollers[0].get(), parent) << "the parent joins the route";
  struct Case {
    float distance;
    bool moves, handsOver;
  };
  // The order matters: the hand-over is not undone, so 299.9 has to come last.
  const Case cases[] = {
      {600.1f, false, false}, {600, true, false}, {300, true, false}, {299.9f, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    GunshipAt(c.distance);
    const Vec3 before = Position();
    Frames();
    EXPECT_EQ(Position() != before, c.moves);
    if (c.moves) {
      // At 10 units per second one 60th of a second covers 0.167 units, and the frame that hands
      // over still makes this one step.
      EXPECT_NEAR(Length(Position() - before), 10.0f / 60, 1e-3f);
    }
    EXPECT_EQ(pilot->enabled(), c.handsOver);
    EXPECT_EQ(patrol->enabled(), !c.handsOver);
  }
  // From then on the attack pilot flies it, and nothing brings the patrol back.
  GunshipAt(450);
  Frames();
  EXPECT_FALSE(patrol->enabled());
}

TEST_F(HelicopterPatrolTest, HeadsForPointZeroFirstWhereverItStarts) {
  heli->transform().SetPositionAndRotation({210, 100, -10}, Quat::identity());  // by point 2
  patrol->patrolPointRadius = 6;
  patrol->angularSpeed = 2;
  Frames();
  std::string visits;
  int last = patrol->nextPatrolPoint;
  EXPECT_EQ(last, 0);
  // The four legs are about 297, 200, 200 and 283 units, some 98 s at 10 per second, so the limit
  // of 180 s is ample.
  for (int i = 0; i < 60 * 180 && visits.size() < 4; ++i) {
    GunshipAt(450);
    Frames();
    if (patrol->nextPatrolPoint != last) {
      // Adds the index just left, so the string lists points in the order reached.
      visits += std::to_string(last);
      last = patrol->nextPatrolPoint;
    }
  }
  EXPECT_EQ(visits, "0120");
}

TEST_F(HelicopterPatrolTest, WithoutAUsableRouteItWaitsEvenWithTheGunshipClose) {
  // The empty route has to come first, because the null reference set by the second pass would
  // hide it. At 100 units a usable route would mean a hand-over.
  for (bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty route" : "no route");
    if (empty)
      route->patrolPoints.clear();
    else
      patrol->patrolRoute = nullptr;
    GunshipAt(100);
    const Vec3 before = Position();
    Frames(10);
    EXPECT_EQ(Position(), before);
    EXPECT_FALSE(pilot->enabled());
  }
}

TEST_F(HelicopterPatrolTest, WithoutAGunshipItHangsWhereItIs) {
  Destroy(player);
  Frames(10);
  EXPECT_EQ(Position(), (Vec3{0, 100, 0}));
}

}  // namespace
}  // namespace sky

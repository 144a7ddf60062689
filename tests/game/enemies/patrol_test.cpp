/*
 * Builds patrol routes from lists of points and moves units along them. A mover joins its route at
 * the point the route picks, steers for nextPatrolPoint and takes the following one on arrival.
 * Where only that index matters, the unit gets a speed of 0 and is placed by hand, then a frame is
 * run and the index read. The last test covers a follower that sits on the player instead.
 */
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "game/damage/combat_fixture.h"
#include "game/enemies/follow_target_patrol.h"
#include "game/enemies/patrol_move_controller.h"
#include "game/enemies/patrol_route.h"

namespace sky {
namespace {

class PatrolTest : public test::CombatTest {
 protected:
  // A point's place in the list is its index on the route, which is what nextPatrolPoint and
  // GetClosestPatrolPoint speak in.
  PatrolRoute* Route(const std::vector<Vec3>& points, bool pingPong) {
    SceneObject* r = Make("Route", Vec3::zero());
    PatrolRoute* route = r->AddComponent<PatrolRoute>();
    route->pingPong = pingPong;
    for (size_t i = 0; i < points.size(); ++i) {
      SceneObject* p = Make("P" + std::to_string(i), points[i]);
      p->transform().SetParent(r);
      route->patrolPoints.emplace_back(p->AddComponent<PatrolPoint>());
    }
    return route;
  }
  // At moveSpeed 0 the unit stays where a test puts it. A null route is allowed and leaves it
  // idle.
  PatrolMoveController* Unit(PatrolRoute* route, Vec3 at, float moveSpeed = 10) {
    SceneObject* u = Make("Ship", at);
    auto* mover = u->AddComponent<PatrolMoveController>();
    mover->patrolRoute = route;
    mover->moveSpeed = moveSpeed;
    return mover;
  }
};

TEST_F(PatrolTest, VisitsALoopInOrderAndAPingPongRouteBackAndForth) {
  struct Case {
    bool pingPong;
    std::vector<int> visits;
  };
  // Standing on point 0 it arrives there on its first frame.
  const Case cases[] = {{false, {1, 2, 0, 1, 2, 0, 1}}, {true, {1, 2, 1, 0, 1, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pingPong ? "ping-pong" : "loop");
    PatrolRoute* route = Route({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, c.pingPong);
    PatrolMoveController* unit = Unit(route, {0, 0, 0}, 0);
    // This frame joins at point 0, arrives and moves on, so the first visit noted is 1. From point
    // 2 the loop wraps to 0, while ping-pong turns back to 1.
    Frames();
    std::vector<int> visits;
    for (size_t i = 0; i < c.visits.size(); ++i) {
      // Stand on the point it heads for: the step arrives and moves on.
      const int next = unit->nextPatrolPoint;
      visits.push_back(next);
      unit->transform().SetPosition(route->PointPosition(next));
      Frames();
    }
    EXPECT_EQ(visits, c.visits);
    Destroy(&route->gameObject());
    Destroy(&unit->gameObject());
    Frames();
  }
}

TEST_F(PatrolTest, JoinsAtTheClosestPointUnlessThatMeansDoublingBack) {
  const std::vector<Vec3> line = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}};
  struct Case {
    const char* what;
    std::vector<Vec3> points;
    bool pingPong;
    Vec3 at;
    int joins;
  };
  // At 31 the nearest point is 3, one unit away, but it lies behind a unit bound for point 4, so
  // the unit joins at 4. An empty route also answers 0, so the result alone does not prove that
  // there is a point.
  const Case cases[] = {
      {"just before point 3", line, false, {0, 0, 29}, 3},
      {"just past point 3", line, false, {0, 0, 31}, 4},
      {"past the last point of a ping-pong route", line, true, {0, 0, 45}, 4},
      {"just past point 3 of a ping-pong route", line, true, {0, 0, 31}, 4},
      // Points 1 and 2 lie 10 from the unit, 37 degrees apart: the earlier one wins the tie.
      {"a tie", {{100, 0, 100}, {0, 0, 10}, {6, 0, 8}}, false, {0, 0, 0}, 1},
      {"an empty route", {}, false, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatrolRoute* route = Route(c.points, c.pingPong);
    Frames();
    EXPECT_EQ(route->GetClosestPatrolPoint(c.at), c.joins);
    Destroy(&route->gameObject());
    Frames();
  }
}

TEST_F(PatrolTest, ArrivesOnlyStrictlyInsideTheRadiusHeightIncluded) {
  struct Case {
    Vec3 offset;
    bool arrives;
  };
  // The radius is 0.5 and excludes its edge. Two units straight up is too far, since height
  // counts, while 0.3 up and 0.3 along make 0.42.
  const Case cases[] = {
      {{0.49f, 0, 0}, true}, {{0.5f, 0, 0}, false}, {{0, 2, 0}, false}, {{0, 0.3f, 0.3f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset.x + c.offset.y * 10);
    PatrolRoute* route = Route({{0, 0, 0}, {0, 0, 50}}, false);
    PatrolMoveController* unit = Unit(route, Vec3{0, 0, 0} + c.offset, 0);
    Frames();
    EXPECT_EQ(unit->nextPatrolPoint, c.arrives ? 1 : 0);
    Destroy(&route->gameObject());
    Destroy(&unit->gameObject());
    Frames();
  }
}

TEST_F(PatrolTest, CurvesTowardTheNextPointAtASteadySpeedAndRegistersOnce) {
  PatrolRoute* route = Route({{200, 0, 200}}, false);
  PatrolMoveController* unit = Unit(route, {0, 0, 0}, 12);
  unit->angularSpeed = 1;
  Frames();
  ASSERT_EQ(route->activePatrollers.size(), 1u);
  EXPECT_EQ(route->activePatrollers[0].get(), &unit->gameObject());
  // Unit names no character, so the mover takes its own object.
  EXPECT_EQ(unit->character.get(), &unit->gameObject());
  for (int i = 0; i < 60; ++i) {
    const Vec3 before = unit->transform().position();
    Frames();
    // 12 units a second at 60 frames a second make 0.2 a frame, and turning must not change that.
    EXPECT_NEAR(Distance(before, unit->transform().position()), 12.0f / 60, 1e-4f);
  }
  EXPECT_GT(unit->transform().position().x, 0.5f) << "the nose has swung toward the point";
}

TEST_F(PatrolTest, AMoverWithoutARouteOrPointsStandsStill) {
  // Both have the default speed of 10, so it is the lack of a route or of points that holds them.
  PatrolMoveController* lost = Unit(nullptr, {5, 0, 5});
  PatrolMoveController* idle = Unit(Route({}, true), {9, 0, 9});
  Frames(30);
  EXPECT_EQ(lost->transform().position(), Vec3(5, 0, 5));
  EXPECT_EQ(idle->transform().position(), Vec3(9, 0, 9));
}

TEST_F(PatrolTest, APingPongRouteOfOnePointHoldsOnIt) {
  // The unit already stands on the only point and has no neighbour to turn back to; the index must
  // stay in range.
  PatrolMoveController* unit = Unit(Route({{0, 0, 0}}, true), {0, 0, 0}, 0);
  Frames(5);
  EXPECT_EQ(unit->nextPatrolPoint, 0);
}

TEST_F(PatrolTest, AFollowerStaysOnThePlayerAndTurnsSlowly) {
  SceneObject* player = Make("Player", {30, 80, -40}, "Player");
  SceneObject* ring = Make("Escort ring", Vec3::zero());
  auto* follow = ring->AddComponent<FollowTargetPatrol>();
  follow->rotateSpeed = 30;
  Frames();
  EXPECT_EQ(follow->player.get(), player);
  RunFor(1);
  EXPECT_EQ(ring->transform().position(), player->transform().position());
  // 30 degrees a second is half a degree a frame, so the tolerance leaves room for the extra first
  // frame.
  EXPECT_NEAR(ring->transform().eulerAngles().y, 30, 1);
}

}  // namespace
}  // namespace sky

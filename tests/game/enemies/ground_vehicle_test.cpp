/*
 * Drives tanks and trucks along small routes and checks when they move, halt, turn and pick their
 * next point. Each test builds a route and a vehicle through the fixture, steps frames and then
 * reads the vehicle's position or route index. The two kinds answer to the player's distance in
 * opposite ways: a tank halts when the player is near, a truck drives only then. Loops over cases
 * destroy the vehicle and its route and step one frame before the next case.
 */
#include <string>
#include <vector>

#include "game/damage/combat_fixture.h"
#include "game/enemies/patrol_route.h"
#include "game/enemies/tank_behaviour.h"
#include "game/enemies/truck_behaviours.h"
#include "platform/reflect.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace sky {
namespace {

class GroundVehicleTest : public test::CombatTest {
 protected:
  PatrolRoute* Route(const std::vector<Vec3>& points, bool pingPong = false) {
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
  TankBehaviour* Tank(PatrolRoute* route, int speed = 6, int radius = 2) {
    SceneObject* t = Make("tank", Vec3::zero(), "Enemy");
    auto* tank = t->AddComponent<TankBehaviour>();
    tank->patrolRoute = route;
    tank->Speed = speed;
    tank->Distence = radius;
    return tank;
  }
  TruckBehaviours* Truck(PatrolRoute* route) {
    SceneObject* t = Make("truck", Vec3::zero(), "Enemy");
    t->AddComponent<BoxCollider>()->size = {2.5f, 2, 6};
    SceneObject* dust = Make("TireDust", {0, 0.3f, -3});
    dust->transform().SetParent(t);
    dust->AddComponent<ParticleEmitter>()->effect = "dust";
    auto* truck = t->AddComponent<TruckBehaviours>();
    truck->patrolRoute = route;
    return truck;
  }
  static bool DustOn(const TruckBehaviours* truck) {
    return truck->dustTrans && truck->dustTrans->GetComponent<ParticleEmitter>()->enabled();
  }
  static Vec3 At(const Behaviour* b) { return b->transform().position(); }

  // The player starts 60 units above the origin, near enough to halt a tank (limit 300) and to let
  // a truck drive (limit 600). Tank tests that need motion therefore move it to x = 5000 first.
  SceneObject* player = Make("Player", {0, 60, 0}, "Player");
};

TEST_F(GroundVehicleTest, ATankHaltsWithThePlayerWithin300AndDrivesBeyond) {
  struct Case {
    float distance;
    bool drives;
  };
  const Case cases[] = {{300, false}, {300.1f, true}, {250, false}, {900, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TankBehaviour* tank = Tank(Route({{0, 0, 200}}));
    player->transform().SetPosition({c.distance, 0, 0});
    Frames();
    EXPECT_EQ(tank->MoveToward, c.drives) << "decided after its first frame";
    EXPECT_EQ(At(tank), Vec3::zero()) << "a new tank starts halted";
    Frames();
    EXPECT_EQ(At(tank).z > 0, c.drives);
    Destroy(&tank->gameObject());
    // The route is reached through a tank already passed to Destroy, which relies on the tank
    // staying readable until the next frame runs.
    Destroy(&tank->patrolRoute->gameObject());
    Frames();
  }
}

TEST_F(GroundVehicleTest, ATankLoopsItsRouteFromPointZero) {
  player->transform().SetPosition({5000, 0, 0});
  TankBehaviour* tank = Tank(Route({{0, 0, 10}, {10, 0, 10}, {10, 0, 0}}), 30, 1);
  std::vector<int> counts;
  for (int i = 0; i < 240; ++i) {
    Frames();
    // Records the index only when it changes; the fourth and fifth entries, 0 and 1, then prove
    // that it wraps.
    if (counts.empty() || counts.back() != tank->Count) counts.push_back(tank->Count);
  }
  ASSERT_GE(counts.size(), 5u);
  EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(GroundVehicleTest, ATankWithNoSpeedTurnsButNeverMoves) {
  player->transform().SetPosition({5000, 0, 0});
  TankBehaviour* tank = Tank(Route({{100, 0, 0}}), 0);
  Frames(60);
  EXPECT_EQ(At(tank), Vec3::zero());
  EXPECT_EQ(tank->Count, 0);
  // DeltaAngle gives a signed angle, so a left turn to 350 degrees would read as -10 and fail.
  EXPECT_GT(Mathf::DeltaAngle(0, tank->transform().eulerAngles().y), 5) << "turning right";
}

TEST_F(GroundVehicleTest, ATankOnARouteOfOnePointDrivesThereAndStays) {
  player->transform().SetPosition({5000, 0, 0});
  TankBehaviour* tank = Tank(Route({{0, 0, 12}}), 10);
  // Twelve units at speed 10 take about 1.2 s, so 3 s leave time to overrun. It ends exactly on
  // the point although the radius is 2.
  RunFor(3);
  EXPECT_EQ(At(tank), Vec3(0, 0, 12));
  EXPECT_EQ(tank->Count, 0);
}

TEST_F(GroundVehicleTest, ATankReachingTheLastTwoPointsAtOnceGoesOnToPointZero) {
  player->transform().SetPosition({5000, 0, 0});
  // From the origin, points 1 and 2 are 3 and 4 away, both inside the radius of 5, while point 0
  // at 80 is outside it, so the index settles at 0.
  TankBehaviour* tank = Tank(Route({{0, 0, 80}, {0, 0, 3}, {0, 0, 4}}), 1, 5);
  tank->Count = 1;
  Frames(2);
  EXPECT_EQ(tank->Count, 0);
}

TEST_F(GroundVehicleTest, ATankOnARouteWithoutPointsStandsAndSaysSo) {
  std::vector<std::string> lines;
  LogSink old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  player->transform().SetPosition({5000, 0, 0});
  TankBehaviour* empty = Tank(Route({}));
  TankBehaviour* none = Tank(nullptr);
  Frames(30);
  // The sink writes to the local list, so the old one goes back before that list ends its life.
  SetLogSink(std::move(old));
  EXPECT_EQ(At(empty), Vec3::zero());
  EXPECT_EQ(At(none), Vec3::zero());
  ASSERT_EQ(lines.size(), 2u) << "once per tank";
  EXPECT_NE(lines[0].find("no points"), std::string::npos) << lines[0];
}

TEST_F(GroundVehicleTest, ATruckDrivesOnlyWithThePlayerWithin600AndRaisesDust) {
  struct Case {
    float distance;
    bool drives;
  };
  const Case cases[] = {{600, true}, {601, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TruckBehaviours* truck = Truck(Route({{0, 0, 100}, {0, 0, 200}}));
    // Ahead of it on its way: driving brings it nearer.
    player->transform().SetPosition({0, 0, c.distance});
    Frames(30);
    EXPECT_EQ(At(truck).z > 1, c.drives);
    EXPECT_EQ(DustOn(truck), c.drives);
    Destroy(&truck->gameObject());
    Destroy(&truck->patrolRoute->gameObject());
    Frames();
  }
}

TEST_F(GroundVehicleTest, ATruckWaitsBehindAWallUnlessItDoesNotLook) {
  struct Case {
    bool moveMode;
    bool drives;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.moveMode);
    // The wall's near face is at z = 9, 6 units ahead of the truck's nose at 3. The route bends
    // right, so turning would show as well.
    SceneObject* wall = Make("Wall", {0, 1, 9.5f});
    wall->AddComponent<BoxCollider>()->size = {10, 4, 1};
    TruckBehaviours* truck = Truck(Route({{30, 0, 100}}));
    truck->moveMode = c.moveMode;
    Frames(30);
    EXPECT_EQ(At(truck).z > 1, c.drives);
    EXPECT_EQ(truck->transform().rotation() == Quat::identity(), !c.drives)
        << "a waiting truck does not turn either";
    Destroy(wall);
    Destroy(&truck->gameObject());
    Destroy(&truck->patrolRoute->gameObject());
    Frames();
  }
}

TEST_F(GroundVehicleTest, ATruckAtTheEndOfItsRouteGoesRoundOrTurnsBack) {
  struct Case {
    bool pingPong;
    int next;
    int direction;
  };
  // The truck stands on point 2, the last of three: looping gives 0 next, ping-pong gives 1 and
  // flips the direction to -1.
  for (const Case c : {Case{false, 0, 1}, Case{true, 1, -1}}) {
    SCOPED_TRACE(c.pingPong);
    TruckBehaviours* truck = Truck(Route({{0, 0, -100}, {0, 0, -50}, {0, 0, 0}}, c.pingPong));
    Frames();
    EXPECT_EQ(truck->nextPatrolPoint, c.next);
    EXPECT_EQ(truck->patrolDirection, c.direction);
    Destroy(&truck->gameObject());
    Destroy(&truck->patrolRoute->gameObject());
    Frames();
  }
}

}  // namespace
}  // namespace sky

#include <algorithm>

#include "physics_fixture.h"

namespace sky::test {
namespace {

class TriggerTest : public TestWorld {
 protected:
  TriggerTest() {
    zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
  }
  // A weightless ball flying along x towards the zone.
  SceneObject* Flyer(const std::string& name, float x, float speed) {
    SceneObject* o = Ball(name, {x, 0, 0});
    Body(o).useGravity = false;
    Body(o).SetVelocity({speed, 0, 0});
    return o;
  }
  SceneObject* zone;
};

TEST_F(TriggerTest, BallFlyingThroughReportsEnterAndExitToBothSides) {
  SceneObject* ball = Flyer("Ball", -5, 10);
  RunFrames(30);
  EXPECT_EQ(Rec(zone).enters, std::vector<std::string>{"Ball"});
  EXPECT_TRUE(Rec(zone).exits.empty());
  EXPECT_EQ(Rec(ball).enters, std::vector<std::string>{"Zone"});
  RunFrames(60);
  EXPECT_EQ(Rec(zone).exits, std::vector<std::string>{"Ball"});
  EXPECT_EQ(Rec(ball).exits, std::vector<std::string>{"Zone"});
  // A trigger pushes nothing and makes no contact reports.
  EXPECT_EQ(Body(ball).velocity(), Vec3(10, 0, 0));
  EXPECT_TRUE(Rec(zone).hits.empty());
  EXPECT_TRUE(Rec(ball).hits.empty());
}

TEST_F(TriggerTest, SwitchedOffOrDestroyedVisitorsReportNothingMore) {
  SceneObject* parked = Flyer("Parked", -0.6f, 0);
  SceneObject* doomed = Flyer("Doomed", 0.6f, 0);
  RunFrames(5);
  std::vector<std::string> entered = Rec(zone).enters;
  std::sort(entered.begin(), entered.end());
  EXPECT_EQ(entered, (std::vector<std::string>{"Doomed", "Parked"}));

  // Off, the visitor hears nothing; the zone sees it leave, and come back when it is on again.
  parked->SetActive(false);
  RunFrames(5);
  EXPECT_TRUE(Rec(parked).exits.empty());
  EXPECT_EQ(Rec(zone).exits, std::vector<std::string>{"Parked"});
  parked->SetActive(true);
  RunFrames(5);
  EXPECT_EQ(Rec(parked).enters, (std::vector<std::string>{"Zone", "Zone"}));

  // A destroyed visitor's leaving is never reported: there is nothing left to name.
  Destroy(doomed);
  RunFrames(5);
  EXPECT_EQ(Rec(zone).exits, std::vector<std::string>{"Parked"});
}

}  // namespace
}  // namespace sky::test

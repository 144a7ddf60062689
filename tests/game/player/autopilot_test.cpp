// The full autopilot's choice of target and its way round mountains too high to climb.
#include "game/player/autopilot.h"

#include "content_world.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/shoot_guide_missile.h"
#include "platform/physics.h"

namespace sky::test {
namespace {

class AutopilotTest : public ContentWorld {
 protected:
  SceneObject* Land(Vec3 at, Vec3 size) {
    SceneObject* land = CreateObject("Mountain");
    land->SetTag("Terrain");
    land->transform().SetPosition(at);
    land->AddComponent<BoxCollider>()->size = size;
    return land;
  }
  Autopilot* Fly(SceneObject* player) {
    auto* pilot = player->GetComponent<Autopilot>();
    pilot->Engage();
    PlayerControl::LetsGo = true;
    return pilot;
  }
};

TEST_F(AutopilotTest, GoesFirstForAnEnemyInPlainSightOverANearerOneBehindAHill) {
  SceneObject* player = Gunship({0, 70, 0});
  Land({0, 60, 120}, {200, 120, 20});  // a ridge between the gunship and the nearer drone
  StillDrone({0, 70, 200});
  SceneObject* open = StillDrone({-300, 70, 150});
  Autopilot* pilot = Fly(player);
  Steps(5);
  EXPECT_EQ(pilot->target.get(), open);
}

TEST_F(AutopilotTest, BacksAwayFromAMountainsideTooHighToClimbInsteadOfWedgingIntoIt) {
  // A mountain face ahead whose top lies above the highest the gunship flies, and a drone
  // beyond it that draws the autopilot on.
  SceneObject* player = Gunship({0, 90, -30});
  Land({0, 75, 220}, {600, 150, 400});
  StillDrone({0, 95, 650});
  Fly(player);
  float widest = 0, nearest = Mathf::Infinity;
  for (double end = Time::time() + 15; Time::time() < end;) {
    Steps();
    widest = Mathf::Max(widest,
                        Mathf::Abs(Mathf::DeltaAngle(0, player->transform().eulerAngles().y)));
    nearest = Mathf::Min(nearest, 20 - player->transform().position().z);
  }
  EXPECT_GT(widest, 35) << "it turned along the face";
  EXPECT_GT(nearest, 0) << "and never pressed into it";
  EXPECT_LT(player->transform().position().z, 20);
}

TEST_F(AutopilotTest, HoldsItsWayOverHighLandThatRisesNoFurther) {
  // High land under the gunship and ahead, but none higher: no wall to go round, only the
  // climb, and the drone beyond draws it on. (Turning there would never end: every way looks
  // the same.)
  SceneObject* player = Gunship({0, 108, 0});
  Land({0, 45, 200}, {600, 90, 600});  // its top at 90, within 20 of the gunship
  StillDrone({0, 100, 450});
  Fly(player);
  float widest = 0;
  for (double end = Time::time() + 5; Time::time() < end;) {
    Steps();
    widest = Mathf::Max(widest,
                        Mathf::Abs(Mathf::DeltaAngle(0, player->transform().eulerAngles().y)));
  }
  EXPECT_LT(widest, 20) << "it kept facing the drone";
}

}  // namespace
}  // namespace sky::test

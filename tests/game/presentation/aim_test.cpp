// The crosshair in the middle of the screen is where the gun's rounds go.
#include "game/damage/damage_manager.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/shoot_guide_missile.h"
#include "game/player/content_world.h"
#include "game/presentation/crosshair.h"
#include "platform/render.h"

namespace sky::test {
namespace {

class CrosshairAim : public ContentWorld, public ::testing::WithParamInterface<float> {};

TEST_P(CrosshairAim, RoundsFiredWithTheCrosshairOnAStillTargetHitIt) {
  const float range = GetParam();
  SceneObject* player = Gunship({0, 70, 0});
  ASSERT_NE(player, nullptr);
  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);

  // The point under the crosshair at the range from the gunship.
  const Vec2 aim = Crosshair::AimPoint();
  const Ray ray = cam->ScreenPointToRay(Vec3(aim.x, Screen::height() - aim.y, 0));
  float t = range;
  for (int i = 0; i < 20; ++i)
    t += range - Distance(ray.GetPoint(t), player->transform().position());
  SceneObject* drone = Make("enemy_drone", ray.GetPoint(t));
  ASSERT_NE(drone, nullptr);
  drone->SetName("Drone");  // as the mission scene names it; hits are judged by the name
  drone->GetComponent<HelicopterBehaviourF>()->SetEnabled(false);
  drone->GetComponent<ShootGuideMissile>()->SetEnabled(false);
  const float hp = drone->GetComponent<DamageManager>()->HP;

  PlayerControl* gunship = player->GetComponent<PlayerControl>();
  PlayerControl::LetsGo = true;
  gunship->BulletShoot();
  RunFor(0.7);
  gunship->StopBulletShoot();
  RunFor(2.5);  // the last rounds get there

  const auto& stats = MissionStats::totals();
  ASSERT_GT(stats.shots, 0);
  EXPECT_EQ(stats.hits, stats.shots) << "every round fired at " << range << " units hit";
  if (DamageManager* unit = drone->GetComponent<DamageManager>()) {
    EXPECT_LT(unit->HP, hp);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, CrosshairAim, ::testing::Values(100.0f, 300.0f, 600.0f));

}  // namespace
}  // namespace sky::test

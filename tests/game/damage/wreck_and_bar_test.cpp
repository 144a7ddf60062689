/*
 * Tests two parts on their own: the health record behind an enemy's bar, and the dive of a jet
 * wreck, whose pitch b moves toward 60 degrees while it flies along its nose.
 */
#include "game/damage/combat_fixture.h"
#include "game/damage/enemy_health_bar.h"
#include "game/damage/wwenemydead.h"
#include "platform/reflect.h"

namespace sky {
namespace {

using WreckAndBarTest = test::CombatTest;

TEST_F(WreckAndBarTest, ReportedHealthNeverGoesBelowZero) {
  auto* bar = CreateObject("tank")->AddComponent<enemyHealthBar>();
  EXPECT_FLOAT_EQ(bar->health, 1000);
  EXPECT_FLOAT_EQ(bar->maxHealth, 1000);
  // Reports below zero are raised to 0, but there is no upper limit: 1200 is kept although the
  // maximum is 1000.
  const std::pair<float, float> cases[] = {{-50, 0}, {150, 150}, {0, 0}, {1200, 1200}};
  for (auto [reported, recorded] : cases) {
    bar->RecvHealthVal(reported);
    EXPECT_FLOAT_EQ(bar->health, recorded) << reported;
  }
  bar->InitHealth(750);
  EXPECT_FLOAT_EQ(bar->health, 750);
  EXPECT_FLOAT_EQ(bar->maxHealth, 750);
}

TEST_F(WreckAndBarTest, LevelWreckTipsTowardSixtyDegreesAndKeepsItsSpeed) {
  SceneObject* wreck = Make("f16a_Dead_off(Clone)", {0, 100, 0});
  wreck->transform().SetRotation(Quat::Euler(0, 90, 0));
  auto* dive = wreck->AddComponent<wwenemydead>();
  // The position is taken after 59 frames so that the distance covers the 60th alone: 20 units per
  // second over 1/60 s is about 0.333.
  Frames(59);
  const Vec3 before = wreck->transform().position();
  Frames();
  // 60 * (1 - (1 - 1/120)^60): about 24 degrees nose down after one second.
  EXPECT_NEAR(dive->b, 23.65f, 0.05f);
  EXPECT_NEAR(wreck->transform().eulerAngles().x, dive->b, 0.01f);
  EXPECT_NEAR(wreck->transform().eulerAngles().y, 90, 0.01f) << "the heading stays";
  EXPECT_NEAR(Distance(wreck->transform().position(), before), 20.0f / 60, 1e-3f);
  EXPECT_LT(wreck->transform().position().y, 100);
  EXPECT_NEAR(dive->c, 50, 0.01f);
}

TEST_F(WreckAndBarTest, WreckPresetAtSixtyDivesSteadily) {
  SceneObject* wreck = Make("wreck", {0, 100, 0});
  // Starting at the final pitch leaves nothing to tip, so the path is a straight line from y 100
  // to about 91.34, with z at 5.
  wreck->AddComponent<wwenemydead>()->b = 60;
  Frames(30);
  EXPECT_NEAR(wreck->transform().eulerAngles().x, 60, 0.01f);
  // Half a second at 20 units per second along a nose 60 degrees down.
  const Vec3 expected{0, 100 - 10 * std::sin(Mathf::Deg2Rad * 60),
                      10 * std::cos(Mathf::Deg2Rad * 60)};
  EXPECT_LT(Distance(wreck->transform().position(), expected), 1e-3f);
}

}  // namespace
}  // namespace sky

/*
 * Checks that a WorldBar beside an enemyHealthBar shows recorded health divided by the maximum:
 * 150 of 750 gives 0.2, and a report of -50 is recorded as 0.
 */
#include "game/damage/combat_fixture.h"
#include "game/damage/enemy_health_bar.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

using HealthBarWorldTest = test::CombatTest;

TEST_F(HealthBarWorldTest, WorldBarShowsTheRecordedShare) {
  SceneObject* unit = CreateObject("tank");
  auto* bar = unit->AddComponent<enemyHealthBar>();
  auto* shown = unit->AddComponent<WorldBar>();
  bar->InitHealth(750);
  bar->RecvHealthVal(150);
  Frames();
  EXPECT_FLOAT_EQ(shown->value, 0.2f);
  bar->RecvHealthVal(-50);
  Frames();
  EXPECT_FLOAT_EQ(shown->value, 0);
}

}  // namespace
}  // namespace sky

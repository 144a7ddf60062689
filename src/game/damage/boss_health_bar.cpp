/*
 * Picks the boss to follow anew each frame and copies its health and title to the HUD, keeping no
 * boss between frames.
 */
#include "game/damage/boss_health_bar.h"

#include "game/damage/boss_unit.h"
#include "game/damage/enemy_health_bar.h"
#include "platform/reflect.h"

namespace sky {

void BossHealthBar::Describe(TypeInfo<BossHealthBar>& t) {
  t.Field("panel", &BossHealthBar::panel)
      .Field("fill", &BossHealthBar::fill)
      .Field("title", &BossHealthBar::title);
}

float BossHealthBar::HealthLeft(const BossUnit& boss) {
  const auto* bar = boss.GetComponent<enemyHealthBar>();
  // Without a usable maximum the boss counts as full, which avoids dividing by zero and keeps it
  // eligible in CurrentBoss. Otherwise 150 of 600 gives 0.25.
  if (!bar || bar->maxHealth <= 0) return 1;
  return Mathf::Clamp01(bar->health / bar->maxHealth);
}

BossUnit* BossHealthBar::CurrentBoss() {
  for (BossUnit* boss : FindObjectsOfType<BossUnit>())
    if (boss->gameObject().activeInHierarchy() && HealthLeft(*boss) > 0) return boss;
  return nullptr;
}

void BossHealthBar::LateUpdate() {
  const BossUnit* boss = CurrentBoss();
  // Switches the panel only when its state differs from what is wanted.
  if (panel && panel->activeSelf() != (boss != nullptr)) panel->SetActive(boss != nullptr);
  if (!boss) return;
  if (fill) fill->SetFillAmount(HealthLeft(*boss));
  if (title && title->text != boss->title) title->text = boss->title;
}

}  // namespace sky

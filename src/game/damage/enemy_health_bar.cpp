/*
 * Records a unit's current and full health and turns them into the fraction shown by a WorldBar.
 * The unit's destroyer pushes the numbers in, and LateUpdate reads them back once a frame.
 */
#include "game/damage/enemy_health_bar.h"

#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

void enemyHealthBar::Describe(TypeInfo<enemyHealthBar>& t) {
  t.Field("health", &enemyHealthBar::health)
      .Field("maxHealth", &enemyHealthBar::maxHealth)
      .Field("adjustment", &enemyHealthBar::adjustment)
      .Field("healthBarLeft", &enemyHealthBar::healthBarLeft)
      .Field("barTop", &enemyHealthBar::barTop)
      .Field("bg", &enemyHealthBar::bg)
      .Field("hat", &enemyHealthBar::hat)
      .Method("InitHealth", &enemyHealthBar::InitHealth)
      .Method("RecvHealthVal", &enemyHealthBar::RecvHealthVal);
}

void enemyHealthBar::InitHealth(float maxVal) {
  health = maxVal;
  maxHealth = maxVal;
}

void enemyHealthBar::RecvHealthVal(float hVal) {
  health = Mathf::Max(0.0f, hVal);
}

void enemyHealthBar::LateUpdate() {
  // A full health of 0 shows an empty bar instead of dividing by zero; 250 of 1000 gives 0.25.
  if (auto* bar = GetComponent<WorldBar>())
    bar->value = maxHealth > 0 ? Mathf::Clamp01(health / maxHealth) : 0;
}

}  // namespace sky

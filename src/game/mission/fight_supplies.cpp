/*
 * Keeps a fight's medkits and weapon refills as counts in the stored preferences, with the button
 * labels redrawn from there after each change. Stocking comes first; each use then checks the
 * count and the need, takes one, applies it and updates its label. The two restoring steps cost
 * nothing by themselves, so they can also serve where no supply is spent.
 */
#include "game/mission/fight_supplies.h"

#include <string>
#include <string_view>

#include "game/mission/leave_bullets.h"
#include "game/player/player_control.h"
#include "game/state/global_game_state.h"
#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace sky {
namespace {

void ShowStored(const Ref<Text>& label, std::string_view key) {
  if (label) label->text = std::to_string(Prefs::GetInt(key));
}

void TakeOne(std::string_view key) {
  Prefs::SetInt(key, Prefs::GetInt(key) - 1);
}

}  // namespace

void FightSupplies::Stock(const Ref<Text>& medkits, const Ref<Text>& refills) {
  // The counts are set, not added to, so what an earlier fight left over is not carried on.
  Prefs::SetInt(keys::Medkits, kPerFight);
  Prefs::SetInt(keys::WeaponRefill, kPerFight);
  ShowStored(medkits, keys::Medkits);
  ShowStored(refills, keys::WeaponRefill);
}

void FightSupplies::UseMedkit(const Ref<Text>& label) {
  // Both tests come before anything is taken: a refused medkit leaves the count, the health and
  // the label as they were.
  if (Prefs::GetInt(keys::Medkits) < 1 || GlobalGameState::HealthFull()) return;
  TakeOne(keys::Medkits);
  RestoreHealth();
  ShowStored(label, keys::Medkits);
}

void FightSupplies::UseRefill(const Ref<Text>& label) {
  if (Prefs::GetInt(keys::WeaponRefill) < 1 || GlobalGameState::PoolsFull()) return;
  TakeOne(keys::WeaponRefill);
  RefillWeapons();
  ShowStored(label, keys::WeaponRefill);
}

void FightSupplies::RestoreHealth() {
  GlobalGameState::Heal();
  if (PlayerControl::ints && PlayerControl::ints->HealthBar)
    PlayerControl::ints->HealthBar->SetFillAmount(1);
}

void FightSupplies::RefillWeapons() {
  GlobalGameState::RefillPools();
  // The pools are full even when the scene has no display; only the redraw is left out.
  if (SceneObject* bar = FindObject("WeaponBar"))
    if (auto* display = bar->GetComponent<LeaveBullets>()) display->SetAllBulletCount();
}

}  // namespace sky

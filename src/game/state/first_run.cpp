/*
 * Fills the preference store without disturbing a player's progress: the counters are written only
 * where their key is missing.
 */
#include "game/state/first_run.h"

#include <string_view>
#include <utility>

#include "game/state/prefs_keys.h"
#include "platform/prefs.h"

namespace sky {

void WriteFirstRunDefaults() {
  constexpr std::pair<std::string_view, int> defaults[] = {
      {keys::Coin, 0},           {keys::Dia, 0},     {keys::Stam, 0},
      {keys::LevelsUnlocked, 0}, {keys::Medkits, 5}, {keys::WeaponRefill, 5},
  };
  for (const auto& [key, value] : defaults)
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, value);
  // Written without a check, so it replaces whatever stood under this key.
  Prefs::SetString(keys::HeliKey(0), std::string(keys::kUnlocked));
  Prefs::Save();
}

}  // namespace sky

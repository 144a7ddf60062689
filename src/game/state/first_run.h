#pragma once

namespace sky {

// What a fresh installation needs in the store, written by the main menu on creation: each of
// "Coin" 0, "Dia" 0, "Stam" 0, "LevelsUnlocked" 0, "Medkits" 5 and "WeaponRefill" 5 when it is
// absent, then "Heli0" = "Unlocked" every time, then a save.
void WriteFirstRunDefaults();

}  // namespace sky

#pragma once

#include <string>
#include <string_view>

// The keys of the player's stored progress, in one place. Each behaviour reads and writes the
// keys it needs directly, at the moment of the event; these names are what they share.
namespace sky::keys {

inline constexpr std::string_view Coin = "Coin";      // the coin wallet
inline constexpr std::string_view Dia = "Dia";        // diamonds
inline constexpr std::string_view Reward = "Reward";  // coins earned in this mission
inline constexpr std::string_view LevelsUnlocked =
    "LevelsUnlocked";  // missions open after the first
inline constexpr std::string_view Medkits = "Medkits";
inline constexpr std::string_view WeaponRefill = "WeaponRefill";
inline constexpr std::string_view SelectedHeli = "SelectedHeli";  // the helicopter flown
inline constexpr std::string_view Heli = "Heli";        // paint index of the showcase model
inline constexpr std::string_view IsNext = "IsNext";    // reopen the level list
inline constexpr std::string_view IsNext1 = "IsNext1";  // reopen the boss list
inline constexpr std::string_view Stam = "Stam";
inline constexpr std::string_view soundfx = "soundfx";
inline constexpr std::string_view currentLevel = "currentLevel";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view MaxLevel = "MaxLevel";

inline constexpr std::string_view kUnlocked = "Unlocked";

// "Heli0", "Heli1", ...: the helicopter with that index may be selected when it holds "Unlocked".
inline std::string HeliKey(int index) {
  return std::string(Heli) + std::to_string(index);
}
// A helicopter is bought when the key made of its paint texture's name and "Tex" holds 1.
inline std::string PurchaseKey(std::string_view paintTexture) {
  return std::string(paintTexture) + "Tex";
}
// "level1Status" to "level9Status": compared with "unlock" by the level list's lock display.
inline std::string LevelStatusKey(int n) {
  return "level" + std::to_string(n) + "Status";
}

}  // namespace sky::keys

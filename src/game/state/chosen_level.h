#pragma once

namespace sky {

// The mission or boss fight chosen in the main menu. It survives scene changes and is how the
// mission scenes and their completion panels learn what is being played; the menu writes it as
// its class-wide `MainMenuManager::Level_No`.
struct ChosenLevel {
  static inline int Level_No = 0;
};

}  // namespace sky

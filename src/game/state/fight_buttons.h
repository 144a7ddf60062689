#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sky {

// The buttons of the fight being played, for whatever presses them beside the screen: a pilot
// taking a medkit or a weapon refill reaches the same button a player has, whichever kind of
// fight the scene runs (a mission, a boss fight, a classic mission).
class FightButtons {
 public:
  using Handler = std::function<void(const std::string& id)>;

  // The scene's fight begins; `handler` does what its buttons do, by id ("ApplyMedkit").
  static void Open(Handler handler);
  // Presses the open fight's button `id`; nothing when no fight is open.
  static void Press(std::string_view id);

  // No fight open, as at the start of a run.
  static void ResetClassState();
};

}  // namespace sky

#pragma once

#include "platform/ui.h"

namespace sky {

// The medkits and weapon refills a fight hands out: five of each at its start, their counts on
// their buttons, and what taking one does. A medkit is refused at full health and a refill
// when all three pools are full; neither is used up then.
class FightSupplies {
 public:
  static constexpr int kPerFight = 5;

  static void Stock(const Ref<Text>& medkits, const Ref<Text>& refills);
  // Takes a medkit if one is left and it helps; `label` shows the count left.
  static void UseMedkit(const Ref<Text>& label);
  // Takes a weapon refill if one is left and it helps; `label` shows the count left.
  static void UseRefill(const Ref<Text>& label);

  // Full health, and the gunship's health bar full.
  static void RestoreHealth();
  // The three ammunition pools full, and the ammunition display redrawn.
  static void RefillWeapons();
};

}  // namespace sky

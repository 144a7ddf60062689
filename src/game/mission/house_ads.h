#pragma once

#include <string>
#include <vector>

#include "platform/ads.h"

namespace sky {

// The game's own ads, which our networks show in their banners and on their cards in turn: a
// tip, the second helicopter while it still has to be won or bought, and the next fight of the
// campaign, each read from the stored progress at the moment it is shown.
class HouseAds {
 public:
  struct Content {
    std::vector<std::string> tips;
    // What each fight holds, in the campaign's order (the missions, then the boss fights).
    std::vector<std::string> fights;
    int missions = 20;                 // fights before the first boss fight
    std::string heliName;              // "HAWK"
    int heliIndex = 1;                 // its "Heli" + index key
    std::string heliPaint;             // its paint's name, whose "Tex" key says it is bought
    int heliPrice = 0;
    std::string heliLocked;            // while progress has not opened it
    std::string heliForSale;           // opened, not bought; "{price}" stands for its price
  };

  // The ad for the `turn`-th banner or card: tip, helicopter, next fight, tip, ...; what does
  // not apply now (the helicopter bought, the campaign done) gives its turn to the next tip.
  // `tipsShown` counts the tips so far, so that they come one after another.
  static HouseAd Pick(const Content& content, int turn, int& tipsShown);
};

}  // namespace sky

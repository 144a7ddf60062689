#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/scene.h"

namespace sky {

// A place a screen's layout keeps free for the banners of one position (a UI object with a
// RectTransform): the first network draws a banner of that position only inside an active slot
// for it, filling the slot, so a banner never lies over what the layout shows elsewhere. A
// screen without such a slot shows no banner of that position, and a banner goes with the
// screen its slot belongs to.
class AdSlot : public Behaviour {
  SKY_COMPONENT(AdSlot)
 public:
  // "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight" or "Center".
  std::string position = "Top";

  void OnEnable() override;
  void OnDisable() override;

  // The newest slot on screen for a position, or null.
  static AdSlot* Find(AdPosition position);
  static std::optional<AdPosition> ParsePosition(std::string_view name);
};

}  // namespace sky

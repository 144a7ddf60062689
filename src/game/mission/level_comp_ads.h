#pragma once

#include "platform/scene.h"

namespace sky {

// On the mission scene's complete panel: opening it opens the next mission (when the one just
// won was the newest), lets the second helicopter be chosen from mission 3 on, saves the
// progress, and puts up banners and an interstitial.
class LevelCompAds : public Behaviour {
  SKY_COMPONENT(LevelCompAds)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky

#pragma once

#include "platform/scene.h"

namespace sky {

// On the pause panels: banners and an interstitial each time the panel opens.
class LevelPauseAds : public Behaviour {
  SKY_COMPONENT(LevelPauseAds)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky

#pragma once

#include "platform/scene.h"

namespace sky {

// On the fail panels: banners while the panel is up, never an interstitial.
class LevelFailAds : public Behaviour {
  SKY_COMPONENT(LevelFailAds)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky

#pragma once

#include "platform/scene.h"

namespace sky {

// On the menu's loading panel: a banner, then an interstitial, then every banner away, all
// within the six seconds before the chosen mission's scene loads.
class LoadingAdsssss : public Behaviour {
  SKY_COMPONENT(LoadingAdsssss)
 public:
  static constexpr double kStepSeconds = 2;

  void OnEnable() override;

 private:
  Routine ShowLoadingAds();
};

}  // namespace sky

#pragma once

#include "engine/ads/ad_settings.h"
#include "engine/ads/local_placement_network.h"
#include "engine/ads/local_unit_network.h"
#include "engine/core/runtime.h"

namespace sky {

// Our two local ad networks plugged into the frame: installs them for the game (Ads::first(),
// Ads::second()) and lets real time pass for them at the start of each frame, when the back key
// also closes the ad card on top (as its Close button would) before the game can hear it; a
// back press later in the frame (a scripted session's) goes to the card first as well.
class AdsSystem : public EngineSystem {
 public:
  explicit AdsSystem(AdSettings settings);
  ~AdsSystem() override;
  AdsSystem(const AdsSystem&) = delete;
  AdsSystem& operator=(const AdsSystem&) = delete;

  void BeginFrame() override;

  // What decides the ads of a fight as its scene loads, for its recording: the settings the
  // networks answer by (fill rates, waits, the cards' lengths) and where each network stands.
  // On playback the settings go back as the scene loads, and the networks once the scene's ad
  // facade has started them again.
  nlohmann::json State() const;
  void RestoreSettings(const nlohmann::json& state);
  void RestoreNetworks(const nlohmann::json& state);

  const AdSettings& settings() const { return settings_; }
  LocalUnitNetwork& first() { return first_; }
  LocalPlacementNetwork& second() { return second_; }

 private:
  AdSettings settings_;
  LocalUnitNetwork first_;
  LocalPlacementNetwork second_;
};

}  // namespace sky

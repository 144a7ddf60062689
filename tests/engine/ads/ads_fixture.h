#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/ads_system.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky::test {

// A headless run with our local ad networks plugged in.
class AdsWorld : public HeadlessWorld {
 protected:
  // Plugs in the networks with these settings (by default every ad fills after 1 s; an
  // interstitial may be closed after 3 s, a video lasts 5 s).
  AdsSystem& Start(AdSettings settings = Quick()) {
    system = runtime.AddSystem(std::make_unique<AdsSystem>(std::move(settings)));
    return *system;
  }
  static AdSettings Quick() {
    AdSettings s;
    s.first.readySeconds = 1;
    s.second.readySeconds = 1;
    s.interstitialSeconds = 3;
    s.videoSeconds = 5;
    return s;
  }
  ~AdsWorld() override { Ads::SetHouseAds(nullptr); }
  AdsSystem* system = nullptr;
};

}  // namespace sky::test

#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/ads_system.h"
#include "engine/core/runtime.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace sky::test {

// A headless run with our local ad networks plugged in.
class AdsWorld : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Use(nullptr); }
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
  // Real seconds at 60 frames a second.
  void RealSeconds(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
      runtime.RunFrame(1.0f / 60);
  }

  Runtime runtime;
  AdsSystem* system = nullptr;
};

}  // namespace sky::test

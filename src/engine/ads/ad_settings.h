#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ads.h"

namespace sky {

// How one of our local networks behaves.
struct AdNetworkSettings {
  float fillRate = 1;         // chance that a request (not a test request) brings an ad, 0..1
  float readySeconds = 1.5f;  // real seconds from a request (or a start) until its ad is ready
};

// The ad networks' settings, read from JSON files:
//
//   {"first": {"fillRate": 0.8, "readySeconds": 2}, "second": {"fillRate": 0.5},
//    "interstitialSeconds": 5, "videoSeconds": 15, "testMode": false, "seed": 7, "cards": true,
//    "identifiers": {"testBannerUnit": "...", "testInterstitialUnit": "...",
//                    "testRewardedUnit": "...", "defaultGameId": "...",
//                    "testDevices": ["...", "..."]}}
//
// Every entry is optional; what is missing keeps its default.
struct AdSettings {
  AdNetworkSettings first;
  AdNetworkSettings second;
  float interstitialSeconds = 5;  // before an interstitial may be closed
  float videoSeconds = 15;        // a rewarded video's length
  bool testMode = false;          // every request is a test request and always fills
  // False: no full-screen card at all, test or not: no interstitial or video is ever ready.
  bool cards = true;
  uint64_t seed = 1;              // the networks' fill draws
  // The published test units, the default game and the test devices come with the game's
  // settings file (content/settings/ads.json); none is built in.
  AdIdentifiers identifiers;

  // `base` with what `file` sets laid over it: the shipped settings first, then the player's
  // own (ads.json in the data folder). A missing file leaves `base` as it is; a damaged one
  // too, with a log line that names the file and the reason.
  static AdSettings Load(const std::filesystem::path& file, const AdSettings& base);
  // The same from JSON text; `origin` names it in log lines.
  static AdSettings Parse(const std::string& text, const std::string& origin,
                          const AdSettings& base);
};

}  // namespace sky

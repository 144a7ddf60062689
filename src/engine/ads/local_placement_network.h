#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ads/ad_card.h"
#include "engine/ads/ad_settings.h"
#include "platform/ads.h"

namespace sky {

// Our second network, run inside the game: every placement shows a video card that may be
// skipped. A placement becomes ready the settings' ready time after it is first asked about (or
// after its last show) and then has an ad with the settings' fill rate; in test mode it always
// has one.
class LocalPlacementNetwork : public PlacementAdNetwork {
 public:
  explicit LocalPlacementNetwork(const AdSettings& settings);

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) const override;
  void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;

  // Real time passes: placements finish loading.
  void Advance(float seconds);

  // Where the network stands, for a recorded fight (its start and each placement's load), and
  // putting that back on playback.
  nlohmann::json State() const;
  void Restore(const nlohmann::json& state);

  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  AdCard* card() const { return card_.get(); }

 private:
  struct Placement {
    float wait = 0;  // seconds until the load is answered
    bool loading = true;
    bool ready = false;
  };

  const AdSettings& settings_;
  Random random_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  // Placements are learned from the questions asked about them.
  mutable std::map<std::string, Placement, std::less<>> placements_;
  Ref<AdCard> card_;
  std::function<void(ShowResult)> onResult_;  // of the card on show
};

}  // namespace sky

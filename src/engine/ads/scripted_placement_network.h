#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace sky {

// A second network whose placements are ready when a test says so. A shown ad stays up until
// the test ends it with a result; after a show the placement is no longer ready.
class ScriptedPlacementNetwork : public PlacementAdNetwork {
 public:
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) const override;
  void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;

  // What the test drives.
  void SetReady(const std::string& placement, bool ready);
  // Ends the ad on show with a result; nothing happens when none is up.
  void End(ShowResult result);

  // What the test reads.
  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  const std::vector<std::string>& shows() const { return shows_; }
  bool showing() const { return showing_; }

 private:
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::set<std::string, std::less<>> ready_;
  std::vector<std::string> shows_;
  bool showing_ = false;
  std::function<void(ShowResult)> onResult_;
};

}  // namespace sky

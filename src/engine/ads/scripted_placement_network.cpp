/*
 * Keeps a set of ready placements and one show at a time: SetReady changes the set, Show takes the
 * placement out and holds the handler, and End passes it the result.
 */
#include "engine/ads/scripted_placement_network.h"

#include <utility>

namespace sky {

void ScriptedPlacementNetwork::Initialize(const std::string& gameId, bool testMode) {
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
}

bool ScriptedPlacementNetwork::IsReady(const std::string& placement) const {
  return ready_.contains(placement);
}

void ScriptedPlacementNetwork::Show(const std::string& placement,
                                    std::function<void(ShowResult)> onResult) {
  if (showing_ || !IsReady(placement)) return;
  ready_.erase(placement);
  shows_.push_back(placement);
  showing_ = true;
  onResult_ = std::move(onResult);
}

void ScriptedPlacementNetwork::SetReady(const std::string& placement, bool ready) {
  if (ready)
    ready_.insert(placement);
  else
    ready_.erase(placement);
}

void ScriptedPlacementNetwork::End(ShowResult result) {
  if (!showing_) return;
  showing_ = false;
  // showing_ and onResult_ are cleared by now, so the handler may call Show again.
  if (auto done = std::exchange(onResult_, nullptr)) done(result);
}

}  // namespace sky

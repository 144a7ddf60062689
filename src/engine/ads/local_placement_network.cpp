/*
 * Takes each placement round a loop: IsReady enters a new name, Advance runs its wait down and
 * decides whether an ad came, and Show opens the card and starts the next load. The caller's
 * handler waits in onResult_ and is run once, by the card's closing or by the Advance that finds
 * the card gone.
 */
#include "engine/ads/local_placement_network.h"

#include <utility>

#include "engine/replay/replay_system.h"

namespace sky {

// The unit network seeds its generator with settings.seed itself, so one more gives this one a
// different seed.
LocalPlacementNetwork::LocalPlacementNetwork(const AdSettings& settings)
    : settings_(settings), random_(settings.seed + 1) {}

void LocalPlacementNetwork::Initialize(const std::string& gameId, bool testMode) {
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode || settings_.testMode;
}

bool LocalPlacementNetwork::IsReady(const std::string& placement) const {
  if (!initialized_) return false;
  auto it = placements_.find(placement);
  if (it == placements_.end()) {
    placements_.emplace(placement, Placement{settings_.second.readySeconds, true, false});
    return false;
  }
  return it->second.ready;
}

void LocalPlacementNetwork::Show(const std::string& placement,
                                 std::function<void(ShowResult)> onResult) {
  auto it = placements_.find(placement);
  if (it == placements_.end() || !it->second.ready || card_) return;
  // The next wait starts with the show, not with the close, so the placement can be ready again
  // while the card is still up; Show refuses it until card_ is empty.
  it->second = Placement{settings_.second.readySeconds, true, false};  // the next ad loads
  AdCard* card = AdCard::Open(true, settings_.videoSeconds, Ads::NextHouseAd(), testMode_);
  card_ = card;
  onResult_ = std::move(onResult);
  card->onClosed = [this, card = Ref<AdCard>(card)] {
    const ShowResult result =
        card && card->completed() ? ShowResult::Finished : ShowResult::Skipped;
    ReplaySystem::Record(result == ShowResult::Finished ? "ad second video finished"
                                                        : "ad second video skipped");
    // onResult_ is emptied before the call, so Advance cannot report again and a handler that
    // calls Show keeps its new one.
    if (auto report = std::exchange(onResult_, nullptr)) report(result);
  };
}

nlohmann::json LocalPlacementNetwork::State() const {
  nlohmann::json placements = nlohmann::json::object();
  for (const auto& [name, p] : placements_)
    placements[name] = {{"wait", p.wait}, {"loading", p.loading}, {"ready", p.ready}};
  return {{"initialized", initialized_},
          {"testMode", testMode_},
          {"gameId", gameId_},
          {"placements", placements}};
}

void LocalPlacementNetwork::Restore(const nlohmann::json& state) {
  if (!state.at("initialized").get<bool>()) return;
  initialized_ = true;
  testMode_ = state.at("testMode").get<bool>();
  gameId_ = state.at("gameId").get<std::string>();
  placements_.clear();
  for (const auto& [name, p] : state.at("placements").items())
    placements_[name] = {p.at("wait").get<float>(), p.at("loading").get<bool>(),
                         p.at("ready").get<bool>()};
}

void LocalPlacementNetwork::Advance(float seconds) {
  // A card its scene took down was not watched to the end.
  if (onResult_ && !card_)
    if (auto report = std::exchange(onResult_, nullptr)) report(ShowResult::Skipped);
  const float rate = settings_.second.fillRate;
  for (auto& [name, p] : placements_) {
    if (!p.loading) continue;
    // A wait of 1 stepped by 0.5 goes to 0.5, then 0, and is answered at 0.
    p.wait -= seconds;
    if (p.wait > 0) continue;
    p.loading = false;
    p.ready = ReplaySystem::Decide(
        "ad second fills", settings_.cards && (testMode_ || rate >= 1 || random_.value() < rate));
    // An unfilled placement asks again after another wait.
    if (!p.ready) p = Placement{settings_.second.readySeconds, true, false};
  }
}

}  // namespace sky

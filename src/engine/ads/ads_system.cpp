/*
 * Owns the two local networks and their settings, and installs them for as long as it lives. Each
 * frame it moves the networks on and routes the back key to the top ad card. State captures
 * settings and networks as JSON, and two separate calls restore them, settings first.
 */
#include "engine/ads/ads_system.h"

#include "engine/ads/ad_card.h"
#include "engine/input/input_system.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace sky {

// The networks are built from settings_, so that member has to stay declared before them.
AdsSystem::AdsSystem(AdSettings settings)
    : settings_(std::move(settings)), first_(settings_), second_(settings_) {
  Ads::Use(&first_, &second_, &settings_.identifiers);
}

AdsSystem::~AdsSystem() {
  // Uninstall only what is still ours: if another system has been installed since, its networks
  // stay.
  if (&Ads::first() == &first_) Ads::Use(nullptr, nullptr, nullptr);
}

namespace {

// Back closes the card on top, as its Close button would, before anything under it hears it.
bool CloseTopCard() {
  AdCard* card = AdCard::Top();
  if (!card) return false;
  // Close may refuse while an interstitial counts down, but the press still counts as used and
  // goes no further.
  card->Close();
  return true;
}

}  // namespace

namespace {

nlohmann::json NetworkSettings(const AdNetworkSettings& s) {
  return {{"fillRate", s.fillRate}, {"readySeconds", s.readySeconds}};
}

void PutNetworkSettings(const nlohmann::json& j, AdNetworkSettings& s) {
  s.fillRate = j.at("fillRate").get<float>();
  s.readySeconds = j.at("readySeconds").get<float>();
}

}  // namespace

nlohmann::json AdsSystem::State() const {
  const nlohmann::json settings = {{"first", NetworkSettings(settings_.first)},
                                   {"second", NetworkSettings(settings_.second)},
                                   {"interstitialSeconds", settings_.interstitialSeconds},
                                   {"videoSeconds", settings_.videoSeconds},
                                   {"testMode", settings_.testMode},
                                   {"cards", settings_.cards}};
  return {{"settings", settings}, {"first", first_.State()}, {"second", second_.State()}};
}

void AdsSystem::RestoreSettings(const nlohmann::json& state) {
  const nlohmann::json& s = state.at("settings");
  PutNetworkSettings(s.at("first"), settings_.first);
  PutNetworkSettings(s.at("second"), settings_.second);
  settings_.interstitialSeconds = s.at("interstitialSeconds").get<float>();
  settings_.videoSeconds = s.at("videoSeconds").get<float>();
  settings_.testMode = s.at("testMode").get<bool>();
  settings_.cards = s.at("cards").get<bool>();
}

void AdsSystem::RestoreNetworks(const nlohmann::json& state) {
  first_.Restore(state.at("first"));
  second_.Restore(state.at("second"));
}

void AdsSystem::BeginFrame() {
  // Unscaled time, because an open card sets the time scale to 0 and the networks would otherwise
  // stand still.
  const float seconds = Time::unscaledDeltaTime();
  first_.Advance(seconds);
  second_.Advance(seconds);
  // Top is asked first so that, with no card up, the back press is left for the game.
  if (AdCard::Top() && Input::TakeBack()) CloseTopCard();
  // A press that comes later in the frame (a scripted one) reaches the card first too.
  if (InputSystem* input = InputSystem::Find()) input->SetBackFirst(CloseTopCard);
}

}  // namespace sky

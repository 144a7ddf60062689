#include "engine/ads/ads_system.h"

#include "engine/ads/ad_card.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace sky {

AdsSystem::AdsSystem(AdSettings settings)
    : settings_(std::move(settings)), first_(settings_), second_(settings_) {
  Ads::Use(&first_, &second_, &settings_.identifiers);
}

AdsSystem::~AdsSystem() {
  if (&Ads::first() == &first_) Ads::Use(nullptr, nullptr, nullptr);
}

void AdsSystem::BeginFrame() {
  const float seconds = Time::unscaledDeltaTime();
  first_.Advance(seconds);
  second_.Advance(seconds);
  // Back closes the card on top before anything under it hears the key.
  if (AdCard* card = AdCard::Top(); card && Input::TakeBack()) card->Close();
}

}  // namespace sky

#include "engine/ads/ads_system.h"

#include "engine/ads/ad_card.h"
#include "engine/input/input_system.h"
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

namespace {

// Back closes the card on top, as its Close button would, before anything under it hears it.
bool CloseTopCard() {
  AdCard* card = AdCard::Top();
  if (!card) return false;
  card->Close();
  return true;
}

}  // namespace

void AdsSystem::BeginFrame() {
  const float seconds = Time::unscaledDeltaTime();
  first_.Advance(seconds);
  second_.Advance(seconds);
  if (AdCard::Top() && Input::TakeBack()) CloseTopCard();
  // A press that comes later in the frame (a scripted one) reaches the card first too.
  if (InputSystem* input = InputSystem::Find()) input->SetBackFirst(CloseTopCard);
}

}  // namespace sky

/*
 * Keeps an offer's button and label in step with whether a rewarded ad is loaded, asking the ads
 * manager on every update. Start saves the authored label first, since updates overwrite it.
 */
#include "game/mission/video_offer.h"

#include "game/mission/ads_manager.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {
namespace {

// An empty child name means the offer's own Text; a missing child or Text gives null, and callers
// then leave the label alone.
Text* LabelOf(SceneObject& offer, const std::string& child) {
  SceneObject* o = child.empty() ? &offer : offer.transform().Find(child);
  return o ? o->GetComponent<Text>() : nullptr;
}

}  // namespace

void VideoOffer::Start() {
  if (Text* text = LabelOf(gameObject(), label)) readyText_ = text->text;
  started_ = true;
  Update();
}

void VideoOffer::Update() {
  // An update before Start would replace the authored text, and Start would then save the
  // unavailable message as the ready one.
  if (!started_) return;
  AdsManager* ads = AdsManager::Instance.get();
  const bool ready = ads && ads->checkForLoadedPrioritisedRewardedAds();
  if (auto* button = GetComponent<Button>()) button->interactable = ready;
  if (Text* text = LabelOf(gameObject(), label)) text->text = ready ? readyText_ : unavailableText;
}

void VideoOffer::Describe(TypeInfo<VideoOffer>& t) {
  t.Field("label", &VideoOffer::label).Field("unavailableText", &VideoOffer::unavailableText);
}

}  // namespace sky

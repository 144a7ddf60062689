#include "engine/ads/ad_card.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ads/house_ad_view.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

RectTransform* Place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                     Vec2 size) {
  auto* rect = o.AddComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = pivot;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

Text* Label(SceneObject& parent, std::string name, Vec2 position, int fontSize) {
  SceneObject* o = CreateObject(std::move(name));
  o->transform().SetParent(&parent, false);
  Place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {600, 60});
  auto* text = o->AddComponent<Text>();
  text->font = "menu-bold";
  text->fontSize = fontSize;
  return text;
}

// The cards up, oldest first; a card gone with its world drops out by itself.
std::vector<Ref<AdCard>>& OpenCards() {
  static std::vector<Ref<AdCard>> cards;
  std::erase_if(cards, [](const Ref<AdCard>& card) { return !card; });
  return cards;
}

void Forget(AdCard* card) {
  std::erase_if(OpenCards(), [&](const Ref<AdCard>& open) { return open.get() == card; });
}

}  // namespace

AdCard* AdCard::Top() {
  auto& cards = OpenCards();
  return cards.empty() ? nullptr : cards.back().get();
}

AdCard* AdCard::Open(bool video, float seconds, const HouseAd& ad, bool test) {
  // The card belongs to the screen it was shown on: a scene change takes it down.
  SceneObject* root = CreateObject(video ? "Ad video" : "Ad interstitial");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;  // over every screen of the game
  Place(*root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  // The canvas lays out and draws what is under it, so the shade is the card's first child.
  SceneObject* shadeObject = CreateObject("Shade");
  shadeObject->transform().SetParent(root, false);
  Place(*shadeObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  auto* shade = shadeObject->AddComponent<Image>();
  shade->color = {0.08f, 0.1f, 0.14f, 0.96f};
  shade->raycastTarget = true;  // the game below takes no clicks while the card is up

  auto* card = root->AddComponent<AdCard>();
  card->video_ = video;
  card->remaining_ = seconds > 0 ? seconds : 0;
  // What the card shows: the game's own ad in the middle, and in the corner that it is one.
  SceneObject* content = CreateObject("Content");
  content->transform().SetParent(root, false);
  Place(*content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {660, 200});
  HouseAdView::Build(*content, ad, 34, 20, {0.9f, 0.92f, 0.95f, 1});
  Text* tag = Label(*root, "Tag", {}, 14);
  auto* tagRect = tag->gameObject().GetComponent<RectTransform>();
  tagRect->anchorMin = tagRect->anchorMax = tagRect->pivot = {0, 1};
  tagRect->anchoredPosition = {14, -12};
  tagRect->sizeDelta = {200, 24};
  tag->alignment = "UpperLeft";
  tag->color = {0.65f, 0.7f, 0.78f, 1};
  tag->text = test ? "TEST AD" : video ? "VIDEO AD" : "AD";
  card->countdownText = Label(*root, "Countdown", {0, -95}, 22);

  SceneObject* close = CreateObject("Close");
  close->transform().SetParent(root, false);
  Place(*close, {1, 1}, {1, 1}, {1, 1}, {-12, -12}, {110, 44});
  close->AddComponent<Image>()->color = {0.85f, 0.85f, 0.9f, 1};
  auto* button = close->AddComponent<Button>();
  button->defaultButton = true;
  button->onClick.target = root;
  button->onClick.component = "AdCard";
  button->onClick.method = "Close";
  Text* caption = Label(*close, "Caption", {}, 20);
  caption->text = "Close";
  caption->color = Color::black();
  card->closeButton = button;
  card->heldScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  OpenCards().emplace_back(card);
  card->Refresh();
  return card;
}

void AdCard::Update() {
  if (closed_) return;
  if (remaining_ > 0) remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime());
  if (video_ && remaining_ <= 0 && !completed_) {
    completed_ = true;
    if (onCompleted) onCompleted();
  }
  Refresh();
}

void AdCard::Close() {
  if (closed_ || (!video_ && remaining_ > 0)) return;
  closed_ = true;
  Forget(this);
  // The game runs on as it was; what the card's handlers do next is theirs.
  if (!Top()) Time::SetTimeScale(heldScale_);
  Destroy(&gameObject());
  if (auto closedHandler = std::exchange(onClosed, nullptr)) closedHandler();
}

void AdCard::OnDestroy() {
  if (closed_) return;
  // Taken down without its Close (the run ends): it no longer holds the game.
  closed_ = true;
  Forget(this);
  if (!Top()) Time::SetTimeScale(heldScale_);
}

void AdCard::Refresh() {
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(remaining_)));
  if (countdownText) {
    if (video_)
      countdownText->text = completed_ ? "Watched to the end" : "Ends in " + seconds;
    else
      countdownText->text = remaining_ > 0 ? "Close in " + seconds : "";
  }
  if (closeButton) closeButton->interactable = video_ || remaining_ <= 0;
}

void AdCard::Describe(TypeInfo<AdCard>& t) {
  t.Field("countdownText", &AdCard::countdownText)
      .Field("closeButton", &AdCard::closeButton)
      .Method("Close", &AdCard::Close);
}

}  // namespace sky

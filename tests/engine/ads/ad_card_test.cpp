/*
 * Drives ad cards through simulated real time and checks when they may close, which callbacks fire
 * and what they do to the game around them. AdCard::Open takes a video flag and a length in
 * seconds; RealSeconds or Frames then advances the world, and the test reads the card's text,
 * button and callbacks. A closed card is destroyed as time advances, so tests hold a Ref where
 * they need to look at it afterwards.
 */
#include "engine/ads/ad_card.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scenes.h"

namespace sky {
namespace {

using AdCardTest = test::AdsWorld;

TEST_F(AdCardTest, InterstitialClosesOnlyOnceItsCountdownHasRunOutInRealTime) {
  Time::SetTimeScale(0);  // a paused game does not hold the card
  AdCard* card = AdCard::Open(false, 3, {});
  int closed = 0;
  card->onClosed = [&] { ++closed; };
  // 0.5 s of the 3 are left and the text rounds up, hence "Close in 1".
  RealSeconds(2.5);
  EXPECT_EQ(card->countdownText->text, "Close in 1");
  EXPECT_FALSE(card->closeButton->interactable);
  // Both ways of closing are tried, as a direct Close must be refused during the countdown just
  // like a click.
  card->Close();
  card->closeButton->Click();
  EXPECT_EQ(closed, 0);
  // 2.5 + 0.6 = 3.1 s, just past the countdown.
  RealSeconds(0.6);
  EXPECT_TRUE(card->closeButton->interactable);
  EXPECT_EQ(card->countdownText->text, "");
  const Ref<SceneObject> object(&card->gameObject());
  card->closeButton->Click();
  // The second Close finds the card already closed and must not call onClosed again.
  card->Close();
  EXPECT_EQ(closed, 1);
  RealSeconds(0.1);
  EXPECT_FALSE(object) << "a closed card is gone";
}

TEST_F(AdCardTest, VideoCompletesOnlyWhenWatchedToTheEnd) {
  struct Case {
    double watched;
    bool completed;
    const char* shown;
  };
  // The length is 5 s: after 2 s the text says 3, after 4.9 s the remaining 0.1 rounds up to 1,
  // and 5.1 s is past the end.
  for (const Case c : {Case{2, false, "Ends in 3"}, Case{4.9, false, "Ends in 1"},
                       Case{5.1, true, "Watched to the end"}}) {
    SCOPED_TRACE(c.watched);
    AdCard* card = AdCard::Open(true, 5, {});
    std::string events;
    card->onCompleted = [&] { events += "completed "; };
    card->onClosed = [&] { events += "closed"; };
    EXPECT_TRUE(card->closeButton->interactable) << "a video may be closed at any moment";
    RealSeconds(c.watched);
    EXPECT_EQ(card->countdownText->text, c.shown);
    card->closeButton->Click();
    // One string collects both callbacks, so their order is checked too: completion comes before
    // closing.
    EXPECT_EQ(events, c.completed ? "completed closed" : "closed");
    RealSeconds(0.1);
  }
}

TEST_F(AdCardTest, CardGoesWithItsSceneAndGivesTheClockBack) {
  runtime.scenes().Set({{0, "menu", ""}});
  runtime.SetSceneLoader([](const SceneEntry&, World&, std::vector<SceneObject*>&) {
    return std::optional<std::string>();
  });
  AdCard* card = AdCard::Open(false, 3, {});
  const Ref<AdCard> ref(card);
  EXPECT_EQ(Time::timeScale(), 0);
  // Nobody closes the card here; the scene change alone has to remove it and restore the time
  // scale.
  Scenes::Load(0);
  RealSeconds(0.1);
  EXPECT_FALSE(ref) << "never over the next screen";
  EXPECT_EQ(AdCard::Top(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdCardTest, CardHoldsTheGameClockWhileUpAndGivesItBackAsItWas) {
  // Slow motion and a game that was already paused must come back as they were, not as 1.
  for (const float before : {1.0f, 0.002f, 0.0f}) {
    SCOPED_TRACE(before);
    Time::SetTimeScale(before);
    AdCard* card = AdCard::Open(true, 5, {});
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const double clock = Time::time();
    RealSeconds(1);
    EXPECT_EQ(Time::time(), clock) << "nothing of the game moves under the card";
    card->Close();
    // Checked before any more time passes: Close itself restores the scale, without waiting for
    // the object to go.
    EXPECT_EQ(Time::timeScale(), before);
    RealSeconds(0.1);
  }
}

TEST_F(AdCardTest, BackClosesTheCardOnTopAsItsCloseButtonWouldAndNothingUnderItHearsIt) {
  auto* input = runtime.AddSystem(std::make_unique<InputSystem>());
  Start();
  struct Case {
    bool video;
    double shownFor;
    bool closes;
  };
  // An interstitial still counting down refuses its Close, and so refuses back.
  for (const Case c : {Case{true, 0.5, true}, Case{false, 0.5, false}, Case{false, 3.5, true}}) {
    SCOPED_TRACE(testing::Message() << c.video << " " << c.shownFor);
    AdCard* card = AdCard::Open(c.video, 3, {});
    const Ref<AdCard> ref(card);
    int closed = 0;
    card->onClosed = [&] { ++closed; };
    RealSeconds(c.shownFor);
    InputOverride back;
    back.back = true;
    input->SetOverride(back);
    Frames(1);
    EXPECT_EQ(closed, c.closes ? 1 : 0);
    // The press stays visible to backPressed, but TakeBack finds it taken, even in the case where
    // the card refuses to close.
    EXPECT_TRUE(Input::backPressed());
    EXPECT_FALSE(Input::TakeBack()) << "the card took the press";
    // Clears up for the next case. The interstitial shown for 0.5 s refuses this Close and accepts
    // the one after 4 more seconds.
    if (ref) ref->Close();
    RealSeconds(4);
    if (ref) ref->Close();
    Frames(1);
  }
}

TEST_F(AdCardTest, TheScreenUnderTheCardIsShadedAndTakesNoClicks) {
  auto* input = runtime.AddSystem(std::make_unique<InputSystem>());
  auto* ui = runtime.AddSystem(std::make_unique<UiSystem>());
  SceneObject* screen = CreateObject("Screen");
  screen->AddComponent<Canvas>();
  SceneObject* under = CreateObject("Under");
  under->transform().SetParent(screen, false);
  auto* rect = under->AddComponent<RectTransform>();
  // Anchors from 0 to 1 stretch the button over the whole canvas, so a click in the middle of the
  // screen lands on it.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  under->AddComponent<Image>()->raycastTarget = true;
  auto* button = under->AddComponent<Button>();
  const Vec2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
  const auto pressAndLetGo = [&] {
    input->Push(InputEvent::MouseButton(0, true, middle));
    Frames(1);
    // Read between press and release, while the button is held down.
    const bool pressed = button->pressed();
    input->Push(InputEvent::MouseButton(0, false, middle));
    Frames(1);
    return pressed;
  };
  ASSERT_TRUE(pressAndLetGo()) << "the button takes clicks without a card";
  // A video, since it can be closed at once further down.
  AdCard* card = AdCard::Open(true, 5, {});
  Frames(1);
  EXPECT_FALSE(pressAndLetGo());
  bool shaded = false;
  for (const UiItem& item : ui->drawList().items())
    if (const auto* q = std::get_if<UiQuad>(&item))
      shaded = shaded || (q->rect.width >= static_cast<float>(Screen::width()) && q->color.a > 0.9f);
  EXPECT_TRUE(shaded) << "the card's shade is drawn over the whole screen";
  card->Close();
  RealSeconds(0.1);
  EXPECT_TRUE(pressAndLetGo());
}

}  // namespace
}  // namespace sky

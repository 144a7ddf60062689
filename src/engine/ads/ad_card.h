#pragma once

#include <functional>
#include <string>

#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// A full-screen ad card over everything else, counting down in real time (a paused game does
// not hold it). An interstitial card can be closed once its countdown has run out. A video card
// can be closed at any moment, but reports completion only when its countdown reaches the end.
// The card is modal: the screen under it is shaded and takes no clicks, the game's clock stands
// still (time scale 0) until it closes and then runs as it did, and the back key closes it as
// its Close button does. A card never outlives the scene it was shown in. Whether a watched
// video pays is for whoever showed it, so the card
// itself never claims a reward.
class AdCard : public Behaviour {
  SKY_COMPONENT(AdCard)
 public:
  Ref<Text> countdownText;
  Ref<Button> closeButton;
  std::function<void()> onCompleted;  // a video watched to the end
  std::function<void()> onClosed;     // the card went away, watched or not

  // Builds a card in the scene on show, showing `ad` (marked as a test ad when `test`), and
  // returns it; it is gone once closed, or with its scene.
  static AdCard* Open(bool video, float seconds, const HouseAd& ad, bool test = false);

  // The newest card still open, or null.
  static AdCard* Top();

  void Update() override;
  void OnDestroy() override;
  // The close button: refused on an interstitial whose countdown still runs.
  void Close();

  bool video() const { return video_; }
  float remaining() const { return remaining_; }
  bool completed() const { return completed_; }
  bool closed() const { return closed_; }

 private:
  void Refresh();

  bool video_ = false;
  float remaining_ = 0;
  bool completed_ = false;
  bool closed_ = false;
  float heldScale_ = 1;  // the time scale the card found, given back when it closes
};

}  // namespace sky

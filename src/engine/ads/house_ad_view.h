#pragma once

#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The game's own ad in a banner or on a card: its headline over its text, the text broken at
// spaces into as many lines as the view's width takes and cut to the lines its height holds.
// The lines are broken again whenever the view's size changes (a resize, full screen).
class HouseAdView : public Behaviour {
  SKY_COMPONENT(HouseAdView)
 public:
  Ref<Text> headline;
  Ref<Text> body;
  std::string text;  // unbroken

  // Fills `view` (a UI object with a RectTransform, under a canvas) with `ad`.
  static HouseAdView* Build(SceneObject& view, const HouseAd& ad, int headlineSize, int textSize,
                            Color textColor);

  // `text` broken at spaces (and at its own line breaks) into lines of at most `columns`
  // characters, a longer word on a line of its own; at most `lines` lines, the last of a cut
  // text ending in "...".
  static std::string Wrap(std::string_view text, int columns, int lines);

  void Update() override;

 private:
  void Lay();
  Vec2 laidOutFor_{-1, -1};
};

}  // namespace sky

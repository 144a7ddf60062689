#pragma once

#include <optional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// A coloured frame-rate figure, refreshed every `updateInterval` seconds of game time. F3 shows
// and hides it, and the choice holds for the rest of the run: the next scene's figure is shown
// or hidden as the player last left it. Its corner (`pos_label`) is given for the 800 x 480
// reference screen and placed in proportion on the screen, as the HUD around it is, so that a
// place left free in the HUD stays free at every size; its size and the shadow's offset from it
// are in pixels.
class FramesPerSecond : public Behaviour {
  SKY_COMPONENT(FramesPerSecond)
 public:
  float updateInterval = 1;
  float seconds = 0;
  float frames = 0;
  std::string text;
  GUIStyle style_label;
  GUIStyle style_shadow = ShadowStyle();
  Rect pos_label{5, 5, 100, 25};
  Rect pos_shadow{6, 6, 100, 25};
  bool shown = true;

  static constexpr const char* kToggleKey = "f3";
  // F3's last choice in this run; none yet: each scene shows the figure as it sets `shown`.
  static inline std::optional<bool> chosen;
  static void ResetClassState() { chosen.reset(); }
  static GUIStyle ShadowStyle() {
    GUIStyle s;
    s.textColor = Color::black();
    return s;
  }

  void Start() override;
  void Update() override;
  void OnGUI() override;
  // Where the figure and its shadow are drawn on the screen now, in pixels.
  Rect placed(const Rect& rect) const;
};

}  // namespace sky

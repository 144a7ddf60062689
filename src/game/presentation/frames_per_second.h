#pragma once

#include <optional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// A coloured frame-rate figure in the top-left corner, refreshed every `updateInterval`
// seconds of game time. F3 shows and hides it, and the choice holds for the rest of the run:
// the next scene's figure is shown or hidden as the player last left it.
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
};

}  // namespace sky

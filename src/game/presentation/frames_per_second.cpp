/*
 * Averages the frame rate over an interval and draws it as a label with a shadow. Update gathers
 * frames and seconds until updateInterval has passed, then rewrites the text and colour that OnGUI
 * draws and starts a new count.
 */
#include "game/presentation/frames_per_second.h"

#include <cmath>

#include "game/state/class_state.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {

// Registers the reset while statics are initialised, so the class-wide choice can be cleared along
// with other class state.
[[maybe_unused]] const bool kFramesPerSecondResets =
    ClassState::Add(&FramesPerSecond::ResetClassState);

void FramesPerSecond::Start() {
  Device::SetTargetFrameRate(60);
  if (chosen) shown = *chosen;
}

void FramesPerSecond::Update() {
  // Flips this figure and stores the result in the class-wide choice, which Start applies to the
  // next one.
  if (Input::GetKeyDown(kToggleKey)) chosen = shown = !shown;
  seconds += Time::deltaTime();
  frames += 1;
  if (seconds < updateInterval) return;
  // The colour goes by the figure as shown, so a steady 30 that the summed frame times make
  // 29.99999 still reads "30.00 FPS" in green.
  const double fps = std::round(static_cast<double>(frames) / seconds * 100.0) / 100.0;
  text = FormatFixed(fps, 2) + " FPS";
  style_label.textColor = fps < 10 ? Color::red() : fps < 30 ? Color::yellow() : Color::green();
  seconds = 0;
  frames = 0;
}

// Scales the corner but keeps the offset: at 1600 x 960 the label's (5, 5) becomes (10, 10) and
// the shadow's (6, 6) becomes (11, 11).
Rect FramesPerSecond::placed(const Rect& rect) const {
  const float x = pos_label.x * static_cast<float>(Screen::width()) / 800;
  const float y = pos_label.y * static_cast<float>(Screen::height()) / 480;
  return {x + rect.x - pos_label.x, y + rect.y - pos_label.y, rect.width, rect.height};
}

void FramesPerSecond::OnGUI() {
  if (!shown) return;
  GUI::Label(placed(pos_shadow), text, style_shadow);
  GUI::Label(placed(pos_label), text, style_label);
}

void FramesPerSecond::Describe(TypeInfo<FramesPerSecond>& t) {
  t.Field("updateInterval", &FramesPerSecond::updateInterval)
      .Field("seconds", &FramesPerSecond::seconds)
      .Field("frames", &FramesPerSecond::frames)
      .Field("text", &FramesPerSecond::text)
      .Field("pos_label", &FramesPerSecond::pos_label)
      .Field("pos_shadow", &FramesPerSecond::pos_shadow)
      .Field("shown", &FramesPerSecond::shown);
}

}  // namespace sky

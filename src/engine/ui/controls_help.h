#pragma once

#include "engine/input/input_bindings.h"
#include "engine/ui/ui_draw_list.h"

namespace sky {

// The controls-help panel: what every action is bound to, over everything else. The help key
// (F1) shows and hides it.
class ControlsHelp {
 public:
  void Toggle() { shown_ = !shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  bool shown() const { return shown_; }

  // A dark panel in the middle of the screen with one line per action; sizes follow the
  // screen height as the 480-unit reference canvas does.
  void Draw(UiDrawList& list, const InputBindings& bindings, Vec2 screen) const;

 private:
  bool shown_ = false;
};

}  // namespace sky

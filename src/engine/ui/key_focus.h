#pragma once

#include <vector>

#include "engine/ui/ui_draw_list.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace sky {

class InputSystem;

// Menus without a mouse: on a screen that shows a default button (a panel's), Return, Space and
// the gamepad's A press the button with the keyboard focus, which starts on the default one;
// Tab, the arrow keys, the D-pad and the left stick move the focus through the buttons that can
// be pressed there, in reading order (Shift+Tab, Up and Left go back). The focus is drawn as an
// amber frame once a key has moved or used it; a click hides it again. On a screen without a
// default button (a mission in flight) the keys are the game's.
class KeyFocus {
 public:
  struct Target {
    Button* button = nullptr;
    Rect rect;
  };

  // Before the frame rules, with the buttons a click could reach now (in draw order).
  void Handle(const InputSystem& input, std::vector<Target> targets);
  // Adds the focus frame, when shown and its button is still among `targets`.
  void Draw(UiDrawList& list, const std::vector<Target>& targets) const;
  // Whether this frame's input has anything for the focus to do.
  static bool Asked(const InputSystem& input);

  Button* focused() const { return focused_.get(); }
  bool shown() const { return shown_; }

 private:
  Ref<Button> focused_;
  bool shown_ = false;
};

}  // namespace sky

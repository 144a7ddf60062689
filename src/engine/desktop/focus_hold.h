#pragma once

#include "engine/gfx/window_event.h"

namespace sky {

// Holds the game while its window is not the player's (another window has the focus, or it is
// minimised): the game's clock stands still (time scale 0) and every sound pauses where it is,
// without a pause panel, an ad or anything else the game would show. When the window is the
// player's again the game runs on as it was: the time scale it had (or the one the game set
// meanwhile) and the sounds from where they stopped.
class FocusHold {
 public:
  // Follows the window's focus and minimising.
  void Notice(const gfx::WindowEvent& event);
  // Before each frame: holds or lets go as the window stands, and keeps a held clock still.
  void Apply();
  // Lets go whatever the window says (the run ends).
  void Release();

  bool held() const { return held_; }

 private:
  bool unfocused_ = false;
  bool minimised_ = false;
  bool held_ = false;
  float scale_ = 1;  // the time scale to give back
};

}  // namespace sky

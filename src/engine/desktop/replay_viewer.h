#pragma once

#include <string>

#include "engine/gfx/window_event.h"

namespace sky {

// How a recording plays in the window: Space pauses and goes on, 1, 2 and 4 play one, two or
// four recorded frames for each frame drawn (the recorded frames run faster; the game's time
// scale is left as the recording has it), and the title says which.
class ReplayViewer {
 public:
  static constexpr int kSpeeds[] = {1, 2, 4};

  // The window's keys for the viewer; other events are not its business.
  void Notice(const gfx::WindowEvent& event);
  bool paused() const { return paused_ || over_; }
  int speed() const { return speed_; }
  // The recording has been played to its end; `line` says how it compared.
  void End(std::string line);
  bool over() const { return over_; }
  // "Skyfang - replay 2x", "Skyfang - replay paused", "Skyfang - replay over: match".
  std::string Title() const;

 private:
  int speed_ = 1;
  bool paused_ = false;
  bool over_ = false;
  std::string line_;
};

}  // namespace sky

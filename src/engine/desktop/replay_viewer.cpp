/*
 * Keeps a replay's pause and speed from key presses and words them as a window title; after End,
 * over_ outranks both.
 */
#include "engine/desktop/replay_viewer.h"

namespace sky {

void ReplayViewer::Notice(const gfx::WindowEvent& e) {
  // Repeats are dropped, or holding Space would flip the pause over and over.
  if (e.type != gfx::WindowEventType::KeyDown || e.repeat) return;
  if (e.name == "Space") paused_ = !paused_;
  for (const int s : kSpeeds)
    if (e.name == std::to_string(s)) speed_ = s;
}

void ReplayViewer::End(std::string line) {
  over_ = true;
  line_ = std::move(line);
}

std::string ReplayViewer::Title() const {
  if (over_) return "Skyfang - replay over: " + line_;
  if (paused_) return "Skyfang - replay paused (Space goes on)";
  return "Skyfang - replay " + std::to_string(speed_) + "x (Space pauses; 1, 2, 4 set the speed)";
}

}  // namespace sky

#pragma once

#include <vector>

#include "engine/gfx/window.h"
#include "engine/settings/display_control.h"

namespace sky {

class PrefsStore;

// The game's window as the settings see it: full screen on and off (F11 goes the same way), and
// the windowed size chosen from common 16:9 sizes that fit the display. Each change applies at
// once, goes into the window settings the desktop keeps, and is saved in the settings file
// (window.fullscreen, window.width, window.height, window.vsync, window.frame_cap). A size
// chosen in full screen shows on leaving it.
class WindowDisplay : public DisplayControl {
 public:
  // None is owned; all must outlive the display.
  WindowDisplay(gfx::Window& window, gfx::WindowSettings& settings, PrefsStore& store)
      : window_(window), settings_(settings), store_(store) {}

  // The sizes offered on a display whose usable part is `width` x `height` (0 x 0: unknown, all
  // of them), smallest first; at least the smallest.
  static std::vector<Resolution> SizesFitting(int width, int height);

  bool fullscreen() const override { return window_.fullscreen(); }
  void SetFullscreen(bool on) override;
  std::vector<Resolution> resolutions() const override;
  Resolution resolution() const override { return {settings_.width, settings_.height}; }
  void SetResolution(Resolution size) override;
  bool vsync() const override { return window_.vsync(); }
  void SetVsync(bool on) override;
  int frameCap() const override;
  void SetFrameCap(int fps) override;

 private:
  void Save();

  gfx::Window& window_;
  gfx::WindowSettings& settings_;
  PrefsStore& store_;
};

}  // namespace sky

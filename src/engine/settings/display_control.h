#pragma once

#include <vector>

#include "platform/settings.h"

namespace sky {

// What the settings may do with the game's window. The desktop implements it over its window and
// installs it (SettingsSystem::SetDisplay); headless runs have none. Each change is applied at
// once and kept in the settings file by the implementation, which owns the window's entries
// there.
class DisplayControl {
 public:
  virtual ~DisplayControl() = default;

  virtual bool fullscreen() const = 0;
  virtual void SetFullscreen(bool on) = 0;
  // The sizes the window may take, smallest first.
  virtual std::vector<Resolution> resolutions() const = 0;
  // The window's size when it is not full screen; a change made in full screen shows on leaving
  // it.
  virtual Resolution resolution() const = 0;
  virtual void SetResolution(Resolution size) = 0;
  // Vertical sync: whether it is on, and turning it on or off (a display that cannot sync
  // stays off).
  virtual bool vsync() const { return false; }
  virtual void SetVsync(bool) {}
  // The most frames a second the game draws, whatever the sync; 0: the game's own target.
  virtual int frameCap() const { return 0; }
  virtual void SetFrameCap(int) {}
};

}  // namespace sky

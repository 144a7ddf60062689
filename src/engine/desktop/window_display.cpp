/*
 * Passes display choices on to the window, the shared settings_ and the store, which is saved
 * after each accepted change. The frame cap goes into the store alone.
 */
#include "engine/desktop/window_display.h"

#include "engine/desktop/window_prefs.h"
#include "engine/prefs/prefs_store.h"

namespace sky {
namespace {

constexpr Resolution kSizes[] = {{800, 450},   {960, 540},  {1024, 576},  {1280, 720},
                                 {1366, 768},  {1600, 900}, {1920, 1080}, {2560, 1440},
                                 {3200, 1800}, {3840, 2160}};

}  // namespace

std::vector<Resolution> WindowDisplay::SizesFitting(int width, int height) {
  const bool known = width > 0 && height > 0;
  std::vector<Resolution> out;
  // A usable area of 1920 x 1040 rules out 1920 x 1080, so 1600 x 900 is the largest offered.
  for (Resolution r : kSizes)
    if (!known || (r.width <= width && r.height <= height)) out.push_back(r);
  if (out.empty()) out.push_back(kSizes[0]);
  return out;
}

std::vector<Resolution> WindowDisplay::resolutions() const {
  int width = 0, height = 0;
  // Zeros mark the display as unknown, for which every size is offered.
  if (!window_.UsableDisplaySize(width, height)) width = height = 0;
  return SizesFitting(width, height);
}

void WindowDisplay::SetFullscreen(bool on) {
  // A refused switch changes and saves nothing.
  if (!window_.SetFullscreen(on)) return;
  settings_.fullscreen = window_.fullscreen();
  // Back in a window: the size chosen meanwhile.
  if (!settings_.fullscreen) window_.SetSize(settings_.width, settings_.height);
  Save();
}

void WindowDisplay::SetResolution(Resolution size) {
  settings_.width = size.width;
  settings_.height = size.height;
  if (!window_.fullscreen()) window_.SetSize(size.width, size.height);
  Save();
}

void WindowDisplay::SetVsync(bool on) {
  window_.SetVsync(on);
  // The player's wish is kept, even where this driver cannot sync.
  settings_.vsync = on;
  // Written here because WriteWindowSettings leaves vsync out.
  store_.SetInt(kVsyncKey, on ? 1 : 0);
  Save();
}

int WindowDisplay::frameCap() const {
  return ReadFrameCap(store_);
}

void WindowDisplay::SetFrameCap(int fps) {
  // Stored as given; ReadFrameCap filters on reading, so a cap of 5 comes back as 0.
  store_.SetInt(kFrameCapKey, fps);
  store_.Save();
}

void WindowDisplay::Save() {
  WriteWindowSettings(store_, settings_);
  store_.Save();
}

}  // namespace sky

#pragma once

#include "engine/gfx/window.h"

namespace sky {

class PrefsStore;

// The window's entries in the player's settings (settings.json in the data folder):
// "window.width" and "window.height" (the windowed size in pixels), "window.fullscreen" and
// "window.vsync" (1 on, 0 off). Missing or unusable entries give 1280 x 720, windowed, with
// vertical sync.
gfx::WindowSettings ReadWindowSettings(const PrefsStore& settings);
// Keeps what the player changed while playing: full screen, and the windowed size.
void WriteWindowSettings(PrefsStore& settings, const gfx::WindowSettings& window);

// "window.frame_cap": the most frames a second, 10 to 1000; 0 (missing or unusable): none set.
inline constexpr const char* kFrameCapKey = "window.frame_cap";
inline constexpr const char* kVsyncKey = "window.vsync";
int ReadFrameCap(const PrefsStore& settings);

}  // namespace sky

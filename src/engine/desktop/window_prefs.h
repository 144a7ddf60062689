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

}  // namespace sky

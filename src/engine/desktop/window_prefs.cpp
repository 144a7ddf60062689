/*
 * Converts between stored integers and window settings, falling back to defaults for sizes out of
 * range. Writing only fills the store; the caller saves it to disk.
 */
#include "engine/desktop/window_prefs.h"

#include "engine/prefs/prefs_store.h"

namespace sky {
namespace {

constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kFullscreen = "window.fullscreen";
constexpr const char* kVsync = kVsyncKey;

// A window smaller than this shows nothing usable; larger than this no display has.
constexpr int kMinEdge = 320;
constexpr int kMaxEdge = 16384;

// Out-of-range values are replaced, not clamped: a stored width of 200 gives the default, while a
// valid height beside it is kept.
int Edge(const PrefsStore& settings, const char* key, int fallback) {
  const int value = settings.GetInt(key, fallback);
  return value >= kMinEdge && value <= kMaxEdge ? value : fallback;
}

}  // namespace

gfx::WindowSettings ReadWindowSettings(const PrefsStore& settings) {
  gfx::WindowSettings window;
  window.width = Edge(settings, kWidth, window.width);
  window.height = Edge(settings, kHeight, window.height);
  window.fullscreen = settings.GetInt(kFullscreen, window.fullscreen ? 1 : 0) != 0;
  window.vsync = settings.GetInt(kVsync, window.vsync ? 1 : 0) != 0;
  return window;
}

int ReadFrameCap(const PrefsStore& settings) {
  const int fps = settings.GetInt(kFrameCapKey, 0);
  return fps >= 10 && fps <= 1000 ? fps : 0;
}

// Vsync is not written here; WindowDisplay::SetVsync does that.
void WriteWindowSettings(PrefsStore& settings, const gfx::WindowSettings& window) {
  settings.SetInt(kFullscreen, window.fullscreen ? 1 : 0);
  // One edge below 320 leaves both stored edges alone, so width and height stay a pair.
  if (window.width >= kMinEdge && window.height >= kMinEdge) {
    settings.SetInt(kWidth, window.width);
    settings.SetInt(kHeight, window.height);
  }
}

}  // namespace sky

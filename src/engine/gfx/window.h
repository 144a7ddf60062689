#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/window_event.h"

namespace sky::gfx {

struct WindowSettings {
  std::string title = "Skyfang";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// The game's window with an OpenGL 3.3 core context, made current on open. Works on a desktop,
// under Xvfb, and with SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen, through EGL).
class Window {
 public:
  // nullptr with the reason in error when there is no display or no suitable GL context.
  // A windowed size larger than the display (`usable`: the room the desktop leaves) is brought
  // down to fit it, so a mistyped setting cannot ask for gigabytes of frame.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  // `width` x `height` brought within `usableWidth` x `usableHeight`; true when it had to be.
  static bool FitToDisplay(int& width, int& height, int usableWidth, int usableHeight);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Appends what happened since the last call.
  void PollEvents(std::vector<WindowEvent>& events);
  void SwapBuffers();

  // Drawable size in pixels.
  int width() const;
  int height() const;
  bool minimized() const;

  // Borderless full screen on the current display, or back to the windowed size. Where no
  // window manager runs (a bare X server) nobody would carry out the desktop's full-screen
  // request, so the window itself is made borderless and moved and sized over the display, and
  // false comes back (still windowed) when the server does not let it.
  bool SetFullscreen(bool on);
  bool fullscreen() const;
  // The window's size in screen coordinates. A full-screen window keeps the display's size, so
  // set it after leaving full screen.
  void SetSize(int width, int height);
  // The part of the window's display that windows may use, in screen coordinates; false when the
  // driver does not say.
  bool UsableDisplaySize(int& width, int& height) const;
  // False when the driver refuses (offscreen drivers have no vertical sync).
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }
  void SetTitle(const std::string& title);
  // Text events are sent only while text input is on (it is on after opening).
  void SetTextInput(bool on);

  // "x11", "offscreen", ... and the GL version and renderer strings, for the log.
  std::string videoDriver() const;
  std::string glDescription() const;

 private:
  struct Sdl;
  explicit Window(std::unique_ptr<Sdl> sdl);

  bool FillDisplay();
  void LeaveDisplay();

  std::unique_ptr<Sdl> sdl_;
  bool vsync_ = false;
  // Full screen made by hand over a bare X server, and where the window was before it.
  bool filled_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace sky::gfx

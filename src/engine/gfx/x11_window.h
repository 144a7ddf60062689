#pragma once

struct SDL_Window;

namespace sky::gfx {

// What SDL does not tell of a window on an X server: whether a window manager runs there, and
// where the server really has the window. Every answer is false where the window is not on X11.
class X11Window {
 public:
  // True on an X server that no window manager runs on (Xvfb, a bare kiosk session).
  static bool WithoutWindowManager(SDL_Window* window);
  // The window's place and size as the server has them now, after all requests so far.
  static bool Geometry(SDL_Window* window, int& x, int& y, int& width, int& height);
};

}  // namespace sky::gfx

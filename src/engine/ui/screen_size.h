#pragma once

namespace sky {

// The size of the game's screen in pixels, behind Screen::width()/height(). Headless runs keep
// the fixed default; the desktop sets the window's drawable size each frame.
class ScreenSize {
 public:
  static constexpr int kHeadlessWidth = 1280;
  static constexpr int kHeadlessHeight = 720;

  // Sizes below one pixel are taken as one.
  static void Set(int width, int height);
  static int width() { return width_; }
  static int height() { return height_; }

 private:
  static inline int width_ = kHeadlessWidth;
  static inline int height_ = kHeadlessHeight;
};

}  // namespace sky

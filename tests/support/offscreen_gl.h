#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/renderer.h"
#include "engine/gfx/window.h"

namespace sky::gfx {

// Before opening a window in a test: without an X display, draw through SDL's offscreen driver
// (EGL on Mesa).
void UseOffscreenDriverWithoutDisplay();

// After opening one: the GL driver unloads its libraries at exit, before the leak checker of
// sanitizer builds runs, which then cannot tell that what the shader compiler keeps is Mesa's.
// Pinning the loaded libraries keeps their names for the suppression list.
void KeepGlLibrariesLoaded();

}  // namespace sky::gfx

namespace sky::test {

// A window of a fixed size with a GL 3.3 core context (offscreen where there is no display),
// without vertical sync, and the renderer on it when asked for.
class OffscreenGl {
 public:
  OffscreenGl(int width, int height, bool withRenderer = true,
              const std::string& title = "Skyfang test");
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  gfx::Window* window() const { return window_.get(); }
  gfx::Renderer* renderer() const { return renderer_.get(); }
  // Why the window or the renderer could not be made.
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // What the frame drew, read back before the window swaps.
  gfx::Image ReadFrame();

 private:
  int width_, height_;
  std::string error_;
  std::unique_ptr<gfx::Window> window_;
  std::unique_ptr<gfx::Renderer> renderer_;
};

// Test suites drawing into one offscreen window: SetUpTestSuite calls OpenGl, each test is
// skipped where no window can be made and fails where the renderer could not be.
class OffscreenGlTest : public ::testing::Test {
 protected:
  static void OpenGl(int width, int height, bool withRenderer = true,
                     const std::string& title = "Skyfang test");
  static void TearDownTestSuite();
  void SetUp() override;

  static inline std::unique_ptr<OffscreenGl> gl_;
  // The same, for tests that use them by these names.
  static inline gfx::Window* window_ = nullptr;
  static inline gfx::Renderer* renderer_ = nullptr;
  static inline std::string error_;
  static inline bool wantsRenderer_ = true;
};

}  // namespace sky::test

/*
 * Opens a window with a GL context, on SDL's offscreen driver when the environment names no
 * display, and a renderer on it if asked. A suite shares one such window: OpenGl makes it and
 * copies its pointers and error into static members, SetUp reads those before a test runs, and
 * TearDownTestSuite drops them at the end. A window that cannot open leaves an error text and null
 * pointers.
 */
#include "support/offscreen_gl.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

// Mesa's shader compiler (LLVM) keeps a few allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n";
}

namespace sky::gfx {

void UseOffscreenDriverWithoutDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
}

void KeepGlLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program is listed with an empty name and is passed over.
        if (info->dlpi_name && *info->dlpi_name) {
          // RTLD_NOLOAD loads nothing new; it reaches a library already in memory, so that
          // RTLD_NODELETE can mark it to stay.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace sky::gfx

namespace sky::test {

OffscreenGl::OffscreenGl(int width, int height, bool withRenderer, const std::string& title)
    : width_(width), height_(height) {
  gfx::UseOffscreenDriverWithoutDisplay();
  gfx::WindowSettings settings;
  settings.title = title;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  window_ = gfx::Window::Open(settings, error_);
  if (window_ && withRenderer) renderer_ = gfx::Renderer::Create(error_);
  if (window_) gfx::KeepGlLibrariesLoaded();
}

OffscreenGl::~OffscreenGl() {
  renderer_.reset();  // its GL objects go while the context is there
  window_.reset();
}

gfx::Image OffscreenGl::ReadFrame() {
  gfx::Image image = renderer_->ReadPixels(width_, height_);
  window_->SwapBuffers();
  return image;
}

void OffscreenGlTest::OpenGl(int width, int height, bool withRenderer, const std::string& title) {
  gl_ = std::make_unique<OffscreenGl>(width, height, withRenderer, title);
  window_ = gl_->window();
  renderer_ = gl_->renderer();
  error_ = gl_->error();
  wantsRenderer_ = withRenderer;
}

void OffscreenGlTest::TearDownTestSuite() {
  gl_.reset();
  // gl_ owned both, so the copies would point to destroyed objects.
  window_ = nullptr;
  renderer_ = nullptr;
}

void OffscreenGlTest::SetUp() {
  if (!window_) GTEST_SKIP() << "no display could be opened: " << error_;
  if (wantsRenderer_) {
    ASSERT_NE(renderer_, nullptr) << error_;
  }
}

}  // namespace sky::test

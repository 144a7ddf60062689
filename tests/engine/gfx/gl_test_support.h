#pragma once

namespace sky::gfx {

// Before opening a window in a test: without an X display, draw through SDL's offscreen driver
// (EGL on Mesa).
void UseOffscreenDriverWithoutDisplay();

// After opening one: the GL driver unloads its libraries at exit, before the leak checker of
// sanitizer builds runs, which then cannot tell that what the shader compiler keeps is Mesa's.
// Pinning the loaded libraries keeps their names for the suppression list.
void KeepGlLibrariesLoaded();

}  // namespace sky::gfx

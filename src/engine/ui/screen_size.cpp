/*
 * Clamps and stores the screen size; the one-pixel minimum keeps the log2 ratios in UiLayout
 * finite.
 */
#include "engine/ui/screen_size.h"

#include "platform/render.h"

namespace sky {

void ScreenSize::Set(int width, int height) {
  width_ = width < 1 ? 1 : width;
  height_ = height < 1 ? 1 : height;
}

namespace Screen {
int width() {
  return ScreenSize::width();
}
int height() {
  return ScreenSize::height();
}
}  // namespace Screen

}  // namespace sky

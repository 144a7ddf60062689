#include "engine/ui/ui_layout.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sky {

float Canvas::scaleFactor() const {
  return UiLayout::ScaleFactor(
      {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
      referenceResolution, matchWidthOrHeight);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace sky

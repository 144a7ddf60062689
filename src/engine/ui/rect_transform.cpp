/*
 * Finds a RectTransform's screen rectangle through UiLayout's walk over its parents, and lists the
 * layout fields that reflection can reach by name.
 */
#include "engine/ui/ui_layout.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

Rect RectTransform::screenRect() const {
  return UiLayout::FrameOf(*this).rect;
}

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace sky

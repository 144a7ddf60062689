/*
 * Keeps the fill given to SetFillAmount within 0..1, so 1.3 is stored as 1, and describes the
 * image's fields to reflection.
 */
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

void Image::SetFillAmount(float v) {
  fillAmount = Mathf::Clamp01(v);
}

void Image::Describe(TypeInfo<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("raycastTarget", &Image::raycastTarget)
      .Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace sky

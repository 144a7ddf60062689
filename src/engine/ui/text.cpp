/*
 * Lists the text component's fields by name for reflection, so that scene data can set them.
 */
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

void Text::Describe(TypeInfo<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("shadow", &Text::shadow);
}

}  // namespace sky

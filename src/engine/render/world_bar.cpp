/*
 * Registers the bar's settings with the reflection system by name, without naming a base type.
 */
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

void WorldBar::Describe(TypeInfo<WorldBar>& t) {
  t.Field("value", &WorldBar::value)
      .Field("offset", &WorldBar::offset)
      .Field("size", &WorldBar::size)
      .Field("fillColor", &WorldBar::fillColor)
      .Field("backColor", &WorldBar::backColor);
}

}  // namespace sky

#include "game/presentation/gui_scale.h"

#include "platform/reflect.h"

namespace sky {

// Registers both numbers by name in the type's reflection data.
void GuiScale::Describe(TypeInfo<GuiScale>& t) { t.Field("idx", &GuiScale::idx).Field("fsize", &GuiScale::fsize); }

}  // namespace sky

/*
 * Asks for the type information of the screen UI components, which is what registers them by name.
 */
#include "engine/ui/register_ui_types.h"

#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

void RegisterUiTypes() {
  TypeOf<Canvas>();
  TypeOf<RectTransform>();
  TypeOf<Text>();
  TypeOf<Image>();
  TypeOf<Button>();
  TypeOf<SpringPosition>();
  TypeOf<Joystick>();
  TypeOf<TouchControls>();
}

}  // namespace sky

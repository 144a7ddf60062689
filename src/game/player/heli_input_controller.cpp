/*
 * Copies the stick's axes crosswise, vertical into HMove and horizontal into VMove; if either
 * reference is unset, nothing is written.
 */
#include "game/player/heli_input_controller.h"

#include "platform/reflect.h"

namespace sky {

void HeliInputController::Update() {
  if (!LeftJoyStick || !PControl) return;
  PControl->HMove = LeftJoyStick->Vertical();
  PControl->VMove = LeftJoyStick->Horizontal();
}

void HeliInputController::Describe(TypeInfo<HeliInputController>& t) {
  t.Field("LeftJoyStick", &HeliInputController::LeftJoyStick)
      .Field("PControl", &HeliInputController::PControl);
}

}  // namespace sky

/*
 * Passes a drag on to the linked camera's Rotate, and does nothing without a camera.
 */
#include "game/player/mouse_drag.h"

#include "platform/reflect.h"

namespace sky {

void mouseDrag::OnDragMouseUI() {
  if (camRt) camRt->Rotate();
}

void mouseDrag::Describe(TypeInfo<mouseDrag>& t) {
  t.Field("camRt", &mouseDrag::camRt).Method("OnDragMouseUI", &mouseDrag::OnDragMouseUI);
}

}  // namespace sky

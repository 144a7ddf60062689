/*
 * Compares the object found under the pointer with the one remembered in hovered_ and reports the
 * difference. BeforeUpdate gathers the input and UI state, returns early if nothing changed, and
 * otherwise casts the ray; Report then sends the exit before the enter.
 */
#include "engine/pointer/pointer_system.h"

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace sky {

void PointerSystem::Report(SceneObject& object, bool enter) {
  Runtime::Current().world().Dispatch(object, kMomentPointer, [enter](Behaviour& b) {
    if (enter)
      b.OnMouseEnter();
    else
      b.OnMouseExit();
  });
}

void PointerSystem::BeforeUpdate() {
  const Runtime& runtime = Runtime::Current();
  const auto* input = runtime.System<InputSystem>();
  if (!input) return;
  const auto* ui = runtime.System<UiSystem>();
  const bool onUi = ui && ui->pointerOnUi();
  const Vec2 p = input->mousePosition();
  bool buttons = false;
  for (int b = 0; b < 3; ++b) buttons = buttons || input->MouseButtonDown(b) || input->MouseButtonUp(b);
  // An object that moves under a resting pointer is therefore noticed only at the next pointer,
  // button or UI change.
  if (p == lastPosition_ && onUi == lastOnUi_ && !buttons) return;
  lastPosition_ = p;
  lastOnUi_ = onUi;
  SceneObject* under = nullptr;
  Camera* camera = Camera::main();
  if (camera && !onUi) {
    const Ray ray = camera->ScreenPointToRay({p.x, p.y, 0});
    RaycastHit hit;
    if (Physics::Raycast(ray.origin, ray.direction, &hit, camera->farClipPlane) && hit.collider)
      under = &hit.collider->gameObject();
  }
  SceneObject* before = hovered_.get();
  if (under == before) return;
  // Stored before the reports, so a handler that asks hovered() gets the new object.
  hovered_ = under;
  if (before) Report(*before, false);
  if (under && Ref<SceneObject>(under)) Report(*under, true);
}

}  // namespace sky

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sky {
namespace {
constexpr const char* kZoneNames[TouchControls::kZones] = {"ROCKETS", "GUN"};
}  // namespace

void TouchControls::Init() {
  initialised_ = true;
}

Rect TouchControls::zone(int i) const {
  // Squares in the lower corners, a quarter of the screen height across.
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float side = h * 0.25f;
  const float margin = h * 0.04f;
  return i == 0 ? Rect(margin, margin, side, side) : Rect(w - margin - side, margin, side, side);
}

bool TouchControls::Contains(Vec2 screenPoint) const {
  if (!initialised_) return false;
  for (int i = 0; i < kZones; ++i)
    if (zone(i).Contains(screenPoint)) return true;
  return false;
}

void TouchControls::Poll() {
  if (!initialised_) return;
  const UiSystem* ui = UiSystem::Find();
  const bool pointer = Input::GetMouseButton(0) && !(ui && ui->pointerOnUi());
  const Vec2 at = Input::mousePosition();
  for (int i = 0; i < kZones; ++i) held_[i] = pointer && zone(i).Contains(at);
}

void TouchControls::UpdateControls() {
  InputSystem* input = InputSystem::Find();
  if (!input) return;
  for (int i = 0; i < kZones; ++i) input->SetTouchFire(kZoneFire[i], held_[i]);
}

void TouchControls::Draw() {
  if (!initialised_) return;
  const Color tint = GUI::color();
  const float h = static_cast<float>(Screen::height());
  GUIStyle style;
  style.font = "hud";
  style.fontSize = static_cast<int>(h * 0.03f);
  style.alignment = "MiddleCenter";
  // At rest the zones stay out of sight: on a desktop they would only lie over the joystick and
  // the weapon buttons, which fire the same. A zone shows while the pointer holds it.
  for (int i = 0; i < kZones; ++i) {
    if (!held_[i]) continue;
    const Rect z = zone(i);
    // GUI places things from the top-left.
    const Rect at(z.x, h - z.yMax(), z.width, z.height);
    GUI::SetColor(Color(1, 1, 1, 0.45f) * tint);
    GUI::DrawTexture(at, Texture());
    style.textColor = Color(1, 1, 1, 1.0f);
    GUI::Label(at, kZoneNames[i], style);
  }
  GUI::SetColor(tint);
}

void TouchControls::OnDisable() {
  for (bool& h : held_) h = false;
  UpdateControls();
}

void TouchControls::Describe(TypeInfo<TouchControls>& t) {
  t.Method("Init", &TouchControls::Init);
}

}  // namespace sky

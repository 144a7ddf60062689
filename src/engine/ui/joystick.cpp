/*
 * Yields a stick value from a drag while one is held, otherwise from the input axes on each
 * Update.
 */
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

Vec2 Joystick::Shape(Vec2 v) const {
  v = ClampMagnitude(v, 1);
  // The rest is not rescaled: with a dead zone of 0.2, the value jumps from 0 to 0.2.
  return Length(v) < deadZone ? Vec2() : v;
}

Vec2 Joystick::knobOffset() const {
  // A dragged knob follows the raw offset, even inside the dead zone.
  return dragging_ ? ClampMagnitude(drag_, radius) : value_ * radius;
}

void Joystick::Drag(Vec2 offset) {
  drag_ = offset;
  dragging_ = true;
  value_ = radius > 0 ? Shape(offset / radius) : Vec2();
}

void Joystick::EndDrag() {
  drag_ = {};
  dragging_ = false;
  value_ = {};
}

void Joystick::Update() {
  if (dragging_) return;
  value_ = Shape({Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")});
}

void Joystick::Describe(TypeInfo<Joystick>& t) {
  t.Field("radius", &Joystick::radius)
      .Field("deadZone", &Joystick::deadZone)
      .Field("background", &Joystick::background)
      .Field("knob", &Joystick::knob);
}

}  // namespace sky

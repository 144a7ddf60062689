/*
 * Ties a canvas to the UI system for as long as it is enabled, and works out its scale from the
 * current screen size on every call.
 */
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sky {

float Canvas::scaleFactor() const {
  return UiLayout::ScaleFactor(
      {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
      referenceResolution, matchWidthOrHeight);
}

uint64_t Canvas::NextSerial() {
  // One counter serves all canvases, so numbers rise in the order they are handed out, from 0.
  static uint64_t next = 0;
  return next++;
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Find()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(*this);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace sky

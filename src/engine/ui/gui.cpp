#include "engine/ui/ui_system.h"
#include "platform/ui.h"

namespace sky {

// The immediate-mode GUI calls go to the current runtime's UI system; without one they draw
// nothing.
namespace GUI {
bool Shown() {
  const auto* ui = UiSystem::Find();
  return ui && ui->drawing();
}
void Label(Rect position, const std::string& text, const GUIStyle& style) {
  if (auto* ui = UiSystem::Find()) ui->gui().Label(position, text, style);
}
void DrawTexture(Rect position, const Texture& texture) {
  if (auto* ui = UiSystem::Find()) ui->gui().DrawTexture(position, texture);
}
Color color() {
  auto* ui = UiSystem::Find();
  return ui ? ui->gui().color() : Color::white();
}
void SetColor(Color tint) {
  if (auto* ui = UiSystem::Find()) ui->gui().SetColor(tint);
}
void RotateAroundPivot(float degrees, Vec2 pivot) {
  if (auto* ui = UiSystem::Find()) ui->gui().RotateAroundPivot(degrees, pivot);
}
void ResetMatrix() {
  if (auto* ui = UiSystem::Find()) ui->gui().ResetMatrix();
}
}  // namespace GUI

}  // namespace sky

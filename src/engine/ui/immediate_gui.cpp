/*
 * Turns GUI calls into quads and texts on the list given to Begin. Each draw call moves its
 * rectangle's centre through the current turn, flips it to y up and builds an unturned rectangle
 * of the same size around it.
 */
#include "engine/ui/immediate_gui.h"

#include <cmath>

#include "platform/log.h"

namespace sky {
namespace {

// With y down a positive angle looks clockwise: (1, 0) by 90 becomes (0, 1), which is below.
Vec2 Rotate(Vec2 p, float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

void ImmediateGui::Begin(UiDrawList* list, float screenHeight) {
  list_ = list;
  open_ = true;
  screenHeight_ = screenHeight;
  color_ = Color::white();
  ResetMatrix();
}

bool ImmediateGui::Drawing() {
  // Inside a pass a missing list is normal, so the call is dropped without a warning.
  if (open_) return list_ != nullptr;
  if (!warned_) {
    warned_ = true;
    LogWarning("GUI drawing outside the GUI pass is not shown; draw from OnGUI");
  }
  return false;
}

Vec2 ImmediateGui::Apply(Vec2 p) const {
  return Rotate(p, angle_) + offset_;
}

// Turning 90 about (100, 100) from a clean frame gives offset (200, 0), which leaves the pivot
// itself in place.
void ImmediateGui::RotateAroundPivot(float degrees, Vec2 pivot) {
  // The new turn applies after the current one, about a point of the screen.
  offset_ = Rotate(offset_ - pivot, degrees) + pivot;
  angle_ += degrees;
}

void ImmediateGui::ResetMatrix() {
  angle_ = 0;
  offset_ = {};
}

void ImmediateGui::Label(Rect position, const std::string& text, const GUIStyle& style) {
  if (!Drawing() || text.empty()) return;
  const Vec2 c = Apply(position.center());
  UiText t;
  t.text = text;
  // The rectangle starts at its lower edge: centre 20 and height 40 on a 480 screen give y 440.
  t.rect = Rect(c.x - position.width * 0.5f, screenHeight_ - c.y - position.height * 0.5f,
                position.width, position.height);
  t.font = style.font;
  t.pixelSize = static_cast<float>(style.fontSize);
  t.color = style.textColor * color_;
  t.alignment = UiText::Anchor(style.alignment, TextAnchor::UpperLeft);
  list_->Add(std::move(t));
}

void ImmediateGui::DrawTexture(Rect position, const Texture& texture) {
  if (!Drawing()) return;
  const Vec2 c = Apply(position.center());
  UiQuad q;
  q.rect = Rect(c.x - position.width * 0.5f, screenHeight_ - c.y - position.height * 0.5f,
                position.width, position.height);
  q.color = color_;
  q.texture = texture;
  q.pivot = q.rect.center();
  // Clockwise with y down is clockwise on the screen: counter-clockwise angles are negative.
  q.rotation = -angle_;
  list_->Add(std::move(q));
}
}  // namespace sky

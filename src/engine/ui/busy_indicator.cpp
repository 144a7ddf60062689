#include "engine/ui/busy_indicator.h"

#include <cmath>

namespace sky {

void BusyIndicator::Draw(UiDrawList& list, Vec2 screen, double seconds) const {
  const float unit = screen.y / 480.0f;
  const float radius = 22 * unit;
  const float dot = 6 * unit;
  const Vec2 centre = screen * 0.5f;
  const double turn = seconds - std::floor(seconds);  // of a full turn, clockwise
  const int head = static_cast<int>(turn * kDots) % kDots;
  for (int i = 0; i < kDots; ++i) {
    // Dot 0 at the top, the others clockwise.
    const float a = (90.0f - 360.0f * i / kDots) * Mathf::Deg2Rad;
    const Vec2 at = centre + Vec2(std::cos(a), std::sin(a)) * radius;
    const int behind = (head - i + kDots) % kDots;  // how far the dot trails the head
    UiQuad q;
    q.rect = Rect(at.x - dot * 0.5f, at.y - dot * 0.5f, dot, dot);
    q.color = Color(1, 1, 1, 1.0f - 0.8f * static_cast<float>(behind) / kDots);
    q.pivot = at;
    list.AddOverlay(q);
  }
}

}  // namespace sky

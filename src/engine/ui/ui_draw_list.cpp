/*
 * Turns quads into the vertices a renderer draws and keeps the frame's items in order. A partly
 * filled quad becomes a fan from its centre through points on its edge. Texture coordinates are
 * taken before rotation, so the picture turns with the shape.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/log.h"

namespace sky {
namespace {

Vec2 Turn(Vec2 p, Vec2 pivot, float degrees) {
  if (degrees == 0) return p;
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  const Vec2 d = p - pivot;
  return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

// Clockwise degrees from straight down, 0..360.
float SweepOf(Vec2 d) {
  // Straight left is 180 for atan2, which gives -270 and wraps to 90.
  const float a = -90.0f - std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  return Mathf::Repeat(a, 360.0f);
}

// Where the ray from the centre at `sweep` degrees (clockwise from down) leaves the rectangle.
Vec2 EdgeAt(const Rect& r, float sweep) {
  // The inverse of SweepOf: sweep 90 gives -180, straight left.
  const float a = (-90.0f - sweep) * Mathf::Deg2Rad;
  const Vec2 d{std::cos(a), std::sin(a)};
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float t = Mathf::Infinity;
  // A ray almost parallel to a pair of sides never meets them, so that division is skipped; the
  // nearer crossing is where the ray leaves.
  if (Mathf::Abs(d.x) > 1e-6f) t = Mathf::Min(t, hw / Mathf::Abs(d.x));
  if (Mathf::Abs(d.y) > 1e-6f) t = Mathf::Min(t, hh / Mathf::Abs(d.y));
  return r.center() + d * t;
}

}  // namespace

std::array<Vec2, 4> UiQuad::Corners() const {
  return {Turn({rect.xMin(), rect.yMin()}, pivot, rotation),
          Turn({rect.xMax(), rect.yMin()}, pivot, rotation),
          Turn({rect.xMax(), rect.yMax()}, pivot, rotation),
          Turn({rect.xMin(), rect.yMax()}, pivot, rotation)};
}

std::vector<UiVertex> UiQuad::Polygon() const {
  std::vector<UiVertex> out;
  // This also keeps the divisions by width and height below from meeting zero.
  if (rect.width <= 0 || rect.height <= 0 || radialFill <= 0) return out;
  auto vertex = [&](Vec2 p) {
    const Vec2 f{(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height};
    out.push_back({Turn(p, pivot, rotation), {uv.x + f.x * uv.width, uv.y + f.y * uv.height}});
  };
  if (radialFill >= 1) {
    vertex({rect.xMin(), rect.yMin()});
    vertex({rect.xMax(), rect.yMin()});
    vertex({rect.xMax(), rect.yMax()});
    vertex({rect.xMin(), rect.yMax()});
    return out;
  }
  const float sweep = radialFill * 360.0f;
  std::vector<float> stops{0.0f};
  const Vec2 half = rect.size() * 0.5f;
  // Corners inside the slice must be fan points, or the fill would cut them off. A square at
  // radialFill 0.5 sweeps 180 degrees and gets the stops 0, 45, 135 and 180.
  for (Vec2 corner : {Vec2(-half.x, -half.y), Vec2(-half.x, half.y), Vec2(half.x, half.y),
                      Vec2(half.x, -half.y)}) {
    const float s = SweepOf(corner);
    if (s > 0 && s < sweep) stops.push_back(s);
  }
  std::sort(stops.begin(), stops.end());
  stops.push_back(sweep);
  vertex(rect.center());
  for (float s : stops) vertex(EdgeAt(rect, s));
  return out;
}

TextAnchor UiText::Anchor(std::string_view name, TextAnchor fallback) {
  static constexpr std::pair<std::string_view, TextAnchor> kNames[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight},
  };
  for (const auto& [n, a] : kNames)
    if (n == name) return a;
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second)
    LogWarning("text alignment \"" + std::string(name) + "\" is unknown; it is not one of " +
               "UpperLeft ... LowerRight");
  return fallback;
}

void UiDrawList::Add(UiItem item) {
  // With two ordinary items and one overlay, the new item lands at index 2 and overlayBegin_
  // becomes 3.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(overlayBegin_), std::move(item));
  ++overlayBegin_;
}

}  // namespace sky

/*
 * Marks enemies within range by projecting them through the main camera and drawing a bracket, or
 * an arrow at the edge, with a distance figure. OnGUI gathers the markers first, using Place to
 * decide between bracket and arrow, then draws arrows, brackets and figures in separate passes.
 * LabelsDrawn thins out the figures before the last pass. Screen points and the arrows' rectangle
 * count y upward, while placements and labels count it downward, so Place does the flip on its way
 * out.
 */
#include "game/presentation/offscreen_markers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "game/presentation/overlay_gate.h"
#include "game/presentation/threat_warning.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

struct Marker {
  OffscreenMarkers::Placement place;
  Color color;
  int metres;
};

}  // namespace

// Without a rectangle of their own, the arrows run along the screen's edge, inset by the margin.
OffscreenMarkers::Placement OffscreenMarkers::Place(Vec3 screenPoint, Vec2 screen, float margin) {
  return Place(screenPoint, screen, margin,
               Rect(margin, margin, screen.x - 2 * margin, screen.y - 2 * margin));
}

OffscreenMarkers::Placement OffscreenMarkers::Place(Vec3 screenPoint, Vec2 screen, float margin,
                                                    Rect arrows) {
  Placement p;
  const bool inside = screenPoint.x >= margin && screenPoint.x <= screen.x - margin &&
                      screenPoint.y >= margin && screenPoint.y <= screen.y - margin;
  // An enemy in front of the camera but within the margin strip counts as off screen and gets an
  // arrow, so a bracket is never centred in that strip.
  if (screenPoint.z > 0 && inside) {
    p.onScreen = true;
    p.position = {screenPoint.x, screen.y - screenPoint.y};
    return p;
  }
  // The arrow points from the middle of the screen (the crosshair) toward the enemy, and sits
  // where that line leaves the arrows' rectangle.
  const Vec2 centre = screen * 0.5f;
  // Still y up here; the flip waits until the edge point is known.
  Vec2 d{screenPoint.x - centre.x, screenPoint.y - centre.y};
  // Behind the camera the projection comes out mirrored through the centre.
  if (screenPoint.z <= 0) d = d * -1.0f;
  // Straight behind: point down, toward the gunship's tail.
  if (Length(d) < 1e-3f) d = {0, -1};
  // The free rectangle need not contain the screen's middle, so the line starts from the nearest
  // point inside it.
  const Vec2 from{Mathf::Clamp(centre.x, arrows.xMin(), arrows.xMax()),
                  Mathf::Clamp(centre.y, arrows.yMin(), arrows.yMax())};
  // How many lengths of d fit before one axis meets its limit. An axis with almost no movement
  // returns infinity and leaves the choice to the other; d is at least 0.001 long, so they cannot
  // both do so.
  auto reach = [](float start, float along, float low, float high) {
    if (along > 1e-6f) return Mathf::Max(high - start, 0.0f) / along;
    if (along < -1e-6f) return Mathf::Max(start - low, 0.0f) / -along;
    return Mathf::Infinity;
  };
  // The nearer limit wins. On a 1280 x 720 screen with margin 34, a point at (2000, 360) gives d =
  // (1360, 0) and t = 606 / 1360, so the arrow lands at x = 1246.
  const float t = Mathf::Min(reach(from.x, d.x, arrows.xMin(), arrows.xMax()),
                             reach(from.y, d.y, arrows.yMin(), arrows.yMax()));
  const Vec2 edge = from + d * t;
  p.position = {edge.x, screen.y - edge.y};
  // With x passed first, the angle is measured clockwise from up: d = (1360, 0) gives 90 degrees.
  p.angle = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
  return p;
}

void OffscreenMarkers::Start() {
  if (!player) player = FindObject("Player");
  if (!arrow)
    if (auto t = Assets::FindTexture("marker_arrow")) arrow = *t;
  if (!bracket)
    if (auto t = Assets::FindTexture("lock_bracket")) bracket = *t;
  if (!threats) threats = FindObjectOfType<ThreatWarning>();
}

void OffscreenMarkers::OnGUI() {
  if (!GUI::Shown() || !CombatOverlaysShown()) return;
  const Camera* cam = Camera::main();
  const SceneObject* me = player.get();
  if (!cam || !me || !me->activeInHierarchy()) return;
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const float scale = OverlayScale();
  const Vec3 from = me->transform().position();

  // The arrows keep to the part of the screen the HUD's panels leave free, wholly inside it.
  const float a = arrowSize * scale;
  Rect arrows(margin * scale, margin * scale, screen.x - 2 * margin * scale,
              screen.y - 2 * margin * scale);
  if (const RectTransform* free = area.get()) {
    const Rect r = free->screenRect();
    // A panel area too small for two arrows either way is ignored in favour of the screen margin.
    // Otherwise it is inset by half an arrow on each side, because arrows are drawn centred on
    // their position.
    if (r.width > 2 * a && r.height > 2 * a)
      arrows = Rect(r.x + a / 2, r.y + a / 2, r.width - a, r.height - a);
  }

  std::vector<Marker> markers;
  // Aircraft are gathered first, and the first letter of the tag picks the colour below; a new tag
  // beginning with 'A' would be coloured as aircraft.
  for (const char* tag : {"AirEnemy", "Enemy"})
    for (const SceneObject* enemy : FindObjectsWithTag(tag)) {
      const Vec3 at = enemy->transform().position();
      const float distance = Distance(from, at);
      if (distance > range) continue;
      markers.push_back({Place(cam->WorldToScreenPoint(at), screen, margin * scale, arrows),
                         tag[0] == 'A' ? airColor : groundColor,
                         static_cast<int>(std::lround(distance))});
    }
  if (markers.empty()) return;

  // One texture at a time, so each kind of mark goes out in one run.
  for (const Marker& m : markers) {
    if (m.place.onScreen || !arrow) continue;
    GUI::SetColor(m.color);
    // The rotation applies to whatever is drawn next, so it is reset before the following arrow;
    // otherwise the turns would add up.
    GUI::RotateAroundPivot(m.place.angle, m.place.position);
    GUI::DrawTexture(Rect(m.place.position.x - a / 2, m.place.position.y - a / 2, a, a), arrow);
    GUI::ResetMatrix();
  }
  const float b = bracketSize * scale;
  for (const Marker& m : markers) {
    if (!m.place.onScreen || !bracket) continue;
    GUI::SetColor(m.color);
    GUI::DrawTexture(Rect(m.place.position.x - b / 2, m.place.position.y - b / 2, b, b), bracket);
  }
  GUI::SetColor(Color::white());
  GUIStyle style;
  style.fontSize = static_cast<int>(std::lround(14 * scale));
  style.alignment = "UpperCenter";
  std::vector<Rect> labels;
  std::vector<int> metres;
  for (const Marker& m : markers) {
    // Half the mark's own size plus a small gap, so the figure clears the bracket or arrow.
    const float below = (m.place.onScreen ? b : a) * 0.5f + 2 * scale;
    // Arrows at the bottom edge carry their figure above them.
    const float bottomEdge = screen.y - arrows.yMin();
    // yMin is the lower edge in upward coordinates, hence the flip: with yMin 34 on a 720-line
    // screen the edge is at 686, and arrows of 30 pixels below 671 count as bottom ones.
    const bool bottom = !m.place.onScreen && m.place.position.y > bottomEdge - a * 0.5f;
    const float top =
        bottom ? m.place.position.y - below - style.fontSize * 1.3f : m.place.position.y + below;
    // As wide as the figure itself reads, about.
    const std::string text = std::to_string(m.metres) + " m";
    // At font size 14, "350 m" has five characters and gets 5 * 14 * 0.6 = 42 pixels.
    const float width = static_cast<float>(text.size()) * style.fontSize * 0.6f;
    labels.emplace_back(m.place.position.x - width / 2, top, width, style.fontSize * 1.4f);
    metres.push_back(m.metres);
  }
  std::vector<Rect> kept;
  // The alarm's rectangle goes in as already taken; a width of zero means there is nothing to keep
  // clear.
  if (const ThreatWarning* t = threats.get())
    if (const Rect alarm = t->AlarmLabel(screen); alarm.width > 0) kept.push_back(alarm);
  // Labels, metres and the result share the markers' indices, so the loops must not skip or
  // reorder entries.
  const std::vector<bool> drawn = LabelsDrawn(labels, metres, kept);
  for (size_t i = 0; i < markers.size(); ++i) {
    if (!drawn[i]) continue;
    style.textColor = markers[i].color;
    GUI::Label(labels[i], std::to_string(markers[i].metres) + " m", style);
  }
}

std::vector<bool> OffscreenMarkers::LabelsDrawn(const std::vector<Rect>& labels,
                                                const std::vector<int>& metres,
                                                const std::vector<Rect>& kept) {
  // Sorts indices rather than the labels, so the result can be returned in the caller's order. The
  // stable sort keeps equal distances in input order, which stops them from trading places between
  // calls with the same input.
  std::vector<size_t> order(labels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return metres[x] < metres[y]; });
  std::vector<bool> drawn(labels.size(), false);
  std::vector<Rect> taken = kept;
  for (size_t i : order) {
    const Rect& r = labels[i];
    const bool clear = std::none_of(taken.begin(), taken.end(), [&](const Rect& t) {
      // Strict comparison: rectangles that merely touch do not overlap.
      return std::min(r.xMax(), t.xMax()) > std::max(r.x, t.x) &&
             std::min(r.yMax(), t.yMax()) > std::max(r.y, t.y);
    });
    // A dropped label takes up no room. If figures at 300, 500 and 700 m overlap in a chain, the
    // 500 is dropped for the 300, and the 700, which touches just the 500, is still drawn.
    if (!clear) continue;
    drawn[i] = true;
    taken.push_back(r);
  }
  return drawn;
}

void OffscreenMarkers::Describe(TypeInfo<OffscreenMarkers>& t) {
  t.Field("range", &OffscreenMarkers::range)
      .Field("margin", &OffscreenMarkers::margin)
      .Field("arrowSize", &OffscreenMarkers::arrowSize)
      .Field("bracketSize", &OffscreenMarkers::bracketSize)
      .Field("airColor", &OffscreenMarkers::airColor)
      .Field("groundColor", &OffscreenMarkers::groundColor)
      .Field("arrow", &OffscreenMarkers::arrow)
      .Field("bracket", &OffscreenMarkers::bracket)
      .Field("player", &OffscreenMarkers::player)
      .Field("area", &OffscreenMarkers::area);
}

}  // namespace sky

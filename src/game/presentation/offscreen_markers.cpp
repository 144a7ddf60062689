#include "game/presentation/offscreen_markers.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/presentation/overlay_gate.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

constexpr float kReferenceHeight = 720;

struct Marker {
  OffscreenMarkers::Placement place;
  Color color;
  int metres;
};

}  // namespace

OffscreenMarkers::Placement OffscreenMarkers::Place(Vec3 screenPoint, Vec2 screen, float margin) {
  return Place(screenPoint, screen, margin,
               Rect(margin, margin, screen.x - 2 * margin, screen.y - 2 * margin));
}

OffscreenMarkers::Placement OffscreenMarkers::Place(Vec3 screenPoint, Vec2 screen, float margin,
                                                    Rect arrows) {
  Placement p;
  const bool inside = screenPoint.x >= margin && screenPoint.x <= screen.x - margin &&
                      screenPoint.y >= margin && screenPoint.y <= screen.y - margin;
  if (screenPoint.z > 0 && inside) {
    p.onScreen = true;
    p.position = {screenPoint.x, screen.y - screenPoint.y};
    return p;
  }
  // The arrow points from the middle of the screen (the crosshair) toward the enemy, and sits
  // where that line leaves the arrows' rectangle.
  const Vec2 centre = screen * 0.5f;
  Vec2 d{screenPoint.x - centre.x, screenPoint.y - centre.y};
  // Behind the camera the projection comes out mirrored through the centre.
  if (screenPoint.z <= 0) d = d * -1.0f;
  // Straight behind: point down, toward the gunship's tail.
  if (Length(d) < 1e-3f) d = {0, -1};
  const Vec2 from{Mathf::Clamp(centre.x, arrows.xMin(), arrows.xMax()),
                  Mathf::Clamp(centre.y, arrows.yMin(), arrows.yMax())};
  auto reach = [](float start, float along, float low, float high) {
    if (along > 1e-6f) return Mathf::Max(high - start, 0.0f) / along;
    if (along < -1e-6f) return Mathf::Max(start - low, 0.0f) / -along;
    return Mathf::Infinity;
  };
  const float t = Mathf::Min(reach(from.x, d.x, arrows.xMin(), arrows.xMax()),
                             reach(from.y, d.y, arrows.yMin(), arrows.yMax()));
  const Vec2 edge = from + d * t;
  p.position = {edge.x, screen.y - edge.y};
  p.angle = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
  return p;
}

void OffscreenMarkers::Start() {
  if (!player) player = FindObject("Player");
  if (!arrow)
    if (auto t = Assets::FindTexture("marker_arrow")) arrow = *t;
  if (!bracket)
    if (auto t = Assets::FindTexture("lock_bracket")) bracket = *t;
}

void OffscreenMarkers::OnGUI() {
  if (!GUI::Shown() || !CombatOverlaysShown()) return;
  const Camera* cam = Camera::main();
  const SceneObject* me = player.get();
  if (!cam || !me || !me->activeInHierarchy()) return;
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const float scale = screen.y / kReferenceHeight;
  const Vec3 from = me->transform().position();

  // The arrows keep to the part of the screen the HUD's panels leave free, wholly inside it.
  const float a = arrowSize * scale;
  Rect arrows(margin * scale, margin * scale, screen.x - 2 * margin * scale,
              screen.y - 2 * margin * scale);
  if (const RectTransform* free = area.get()) {
    const Rect r = free->screenRect();
    if (r.width > 2 * a && r.height > 2 * a)
      arrows = Rect(r.x + a / 2, r.y + a / 2, r.width - a, r.height - a);
  }

  std::vector<Marker> markers;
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
  for (const Marker& m : markers) {
    style.textColor = m.color;
    const float below = (m.place.onScreen ? b : a) * 0.5f + 2 * scale;
    // Arrows at the bottom edge carry their figure above them.
    const float bottomEdge = screen.y - arrows.yMin();
    const bool bottom = !m.place.onScreen && m.place.position.y > bottomEdge - a * 0.5f;
    const float top =
        bottom ? m.place.position.y - below - style.fontSize * 1.3f : m.place.position.y + below;
    GUI::Label(Rect(m.place.position.x - 40 * scale, top, 80 * scale, style.fontSize * 1.4f),
               std::to_string(m.metres) + " m", style);
  }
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

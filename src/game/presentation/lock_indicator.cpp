/*
 * Draws the state of a seeking launcher's lock beneath an enemy on the screen. OnGUI reads the
 * launcher without changing it: a locked target gets the word, otherwise Candidate picks the enemy
 * and Progress sets how full its bar is. Candidate makes its own search from the launcher's range,
 * cone and tags, so a change to the launcher's locking rules has to be matched here.
 */
#include "game/presentation/lock_indicator.h"

#include <cmath>

#include "game/presentation/overlay_gate.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {
namespace {

constexpr float kBelowTarget = 38;  // pixels at 720 lines, under the rail's bracket

}  // namespace

float LockIndicator::Progress(const WeaponLauncher& rail, double now) {
  // No wait counts as complete, which also avoids dividing by zero.
  if (rail.TimeToLock <= 0) return 1;
  // timetolockcount is read as the moment the wait began: begun at 10 with TimeToLock 2, the share
  // at 11 is 0.5.
  return Mathf::Clamp01(static_cast<float>((now - rail.timetolockcount) / rail.TimeToLock));
}

SceneObject* LockIndicator::Candidate(const WeaponLauncher& rail) {
  const Vec3 from = rail.transform().position();
  const Vec3 ahead = rail.transform().forward();
  SceneObject* best = nullptr;
  // Starting from the lock range lets one comparison serve both as range limit and as
  // nearest-so-far; an enemy exactly at the limit is left out.
  float bestDistance = rail.DistanceLock;
  for (const std::string& tag : rail.TargetTag)
    for (SceneObject* enemy : FindObjectsWithTag(tag)) {
      const Vec3 to = enemy->transform().position() - from;
      const float d = Length(to);
      // Both vectors have unit length, so the dot product is the cosine of the angle off the nose;
      // 0.8 allows about 37 degrees.
      if (d < bestDistance && Dot(Normalized(to), ahead) >= rail.AimDirection) {
        best = enemy;
        bestDistance = d;
      }
    }
  return best;
}

void LockIndicator::OnGUI() {
  if (!GUI::Shown() || !CombatOverlaysShown()) return;
  const WeaponLauncher* rail = launcher.get();
  const Camera* cam = Camera::main();
  if (!rail || !rail->isActiveAndEnabled() || !cam) return;
  const float scale = OverlayScale();
  const SceneObject* locked = rail->target.get();
  const SceneObject* shown = locked ? locked : Candidate(*rail);
  if (!shown) return;
  const Vec3 at = cam->WorldToScreenPoint(shown->transform().position());
  // A point behind the camera still projects to screen coordinates, so without this test the mark
  // would appear where no enemy is.
  if (at.z <= 0) return;
  const float x = at.x, y = Screen::height() - at.y + kBelowTarget * scale;
  if (locked) {
    GUIStyle style;
    style.font = "hud";
    style.fontSize = static_cast<int>(std::lround(16 * scale));
    style.alignment = "UpperCenter";
    style.textColor = lockedColor;
    GUI::Label(Rect(x - 60 * scale, y - 4 * scale, 120 * scale, style.fontSize * 1.4f), "LOCK",
               style);
    return;
  }
  // Checked after the locked branch, so "LOCK" stays up during a reload and just the bar is
  // hidden.
  if (rail->Reloading) return;
  const float w = barWidth * scale, h = barHeight * scale;
  const Texture white = Assets::FindTexture("white").value_or(Texture{});
  if (!white) return;
  GUI::SetColor(Color{0, 0, 0, 0.55f});
  GUI::DrawTexture(Rect(x - w / 2, y, w, h), white);
  GUI::SetColor(barColor);
  // The left edge stays fixed while the width grows, so the bar fills to the right over its dark
  // backing.
  GUI::DrawTexture(Rect(x - w / 2, y, w * Progress(*rail, Time::time()), h), white);
  GUI::SetColor(Color::white());
}

void LockIndicator::Describe(TypeInfo<LockIndicator>& t) {
  t.Field("launcher", &LockIndicator::launcher)
      .Field("barWidth", &LockIndicator::barWidth)
      .Field("barHeight", &LockIndicator::barHeight)
      .Field("barColor", &LockIndicator::barColor)
      .Field("lockedColor", &LockIndicator::lockedColor);
}

}  // namespace sky

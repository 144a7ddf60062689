/*
 * Draws a strip with the magazine's state over each visible fire button. OnGUI first pairs
 * launchers with buttons and works out the strips, then paints backgrounds and reload bars, and
 * writes the texts last so that they lie on top. Label and ReloadDone turn a launcher's state into
 * text and bar length.
 */
#include "game/presentation/weapon_status.h"

#include <cmath>
#include <string>

#include "game/presentation/overlay_gate.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {
namespace {

}  // namespace

std::string WeaponStatus::Label(const WeaponLauncher& launcher) {
  if (launcher.Reloading) return "RELOAD";
  // A count below 0 is shown as 0.
  return std::to_string(Mathf::Max(0, launcher.Ammo)) + "/" + std::to_string(launcher.AmmoMax);
}

float WeaponStatus::ReloadDone(const WeaponLauncher& launcher, double now) {
  if (!launcher.Reloading || launcher.ReloadTime <= 0) return 1;
  // With a reload begun at 10 s and lasting 4 s, the share at 11 s is 0.25. The check above also
  // keeps a zero ReloadTime out of the division.
  return Mathf::Clamp01(static_cast<float>((now - launcher.reloadTimeTemp) / launcher.ReloadTime));
}

void WeaponStatus::OnGUI() {
  if (!GUI::Shown() || !CombatOverlaysShown()) return;
  const float scale = OverlayScale();
  const float screenH = static_cast<float>(Screen::height());
  const Texture white = Assets::FindTexture("white").value_or(Texture{});
  struct Row {
    Rect above;  // a strip over the button, GUI pixels
    const WeaponLauncher* launcher;
  };
  std::vector<Row> rows;
  // The shorter list sets the end, so a launcher or button without a partner is passed over.
  for (size_t i = 0; i < launchers.size() && i < buttons.size(); ++i) {
    const WeaponLauncher* l = launchers[i].get();
    const SceneObject* b = buttons[i].get();
    const RectTransform* rect = b ? b->GetComponent<RectTransform>() : nullptr;
    if (!l || !rect || !b->activeInHierarchy()) continue;
    const Rect r = rect->screenRect();  // y up from the bottom
    const float h = 20 * scale;
    // Turns y over: at 720 lines, a button whose top is at 150 gets a strip from 548 to 568, two
    // pixels above the button's edge at 570.
    rows.push_back({Rect(r.x, screenH - r.yMax() - h - 2 * scale, r.width, h), l});
  }
  if (rows.empty()) return;
  const double now = Time::time();
  // Without the texture only the texts are drawn.
  if (white) {
    for (const Row& row : rows) {
      GUI::SetColor(Color{0.05f, 0.09f, 0.14f, 0.75f});
      GUI::DrawTexture(row.above, white);
      if (!row.launcher->Reloading) continue;
      GUI::SetColor(Color{reloadColor.r, reloadColor.g, reloadColor.b, 0.45f});
      GUI::DrawTexture(Rect(row.above.x, row.above.y,
                            row.above.width * ReloadDone(*row.launcher, now), row.above.height),
                       white);
    }
    GUI::SetColor(Color::white());
  }
  GUIStyle style;
  style.font = "hud";
  style.fontSize = static_cast<int>(std::lround(14 * scale));
  style.alignment = "MiddleCenter";
  for (const Row& row : rows) {
    style.textColor = row.launcher->Reloading ? reloadColor : readyColor;
    GUI::Label(row.above, Label(*row.launcher), style);
  }
}

void WeaponStatus::Describe(TypeInfo<WeaponStatus>& t) {
  t.Field("launchers", &WeaponStatus::launchers)
      .Field("buttons", &WeaponStatus::buttons)
      .Field("readyColor", &WeaponStatus::readyColor)
      .Field("reloadColor", &WeaponStatus::reloadColor);
}

}  // namespace sky

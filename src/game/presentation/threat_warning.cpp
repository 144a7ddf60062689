/*
 * Warns the player of homing missiles, recent hits and low health. Update does the deciding: it
 * finds the nearest chasing missile, switches the alarm sound when the chase begins or ends, and
 * colours the health bar. OnGUI draws from what Update left in alarmOn and nearestMissile_, and
 * takes the hit arrows from the list MissionStats keeps. Start fills in references the scene left
 * empty, and OnDisable silences the alarm and gives the bar its colour back.
 */
#include "game/presentation/threat_warning.h"

#include <cmath>

#include "game/player/mover_guide_missile.h"
#include "game/presentation/crosshair.h"
#include "game/presentation/overlay_gate.h"
#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace sky {
namespace {

// The enemies' projectiles carry this tag; the guided ones among them have a homing mover.
constexpr const char* kEnemyShotTag = "bullet";

bool BlinkOn(float rate) {
  if (Settings::reduceMotion()) return true;
  return std::fmod(Time::time() * rate, 1.0) < 0.5;
}

}  // namespace

std::vector<SceneObject*> ThreatWarning::SeekingMissiles(const SceneObject& target) {
  std::vector<SceneObject*> out;
  for (SceneObject* shot : FindObjectsWithTag(kEnemyShotTag))
    if (const auto* mover = shot->GetComponent<MoverGuideMissile>())
      if (mover->Target.get() == &target) out.push_back(shot);
  return out;
}

float ThreatWarning::ScreenBearing(Vec3 screenPoint, Vec2 screen) {
  Vec2 d{screenPoint.x - screen.x * 0.5f, screenPoint.y - screen.y * 0.5f};
  // Behind the camera the projection comes out mirrored through the centre.
  if (screenPoint.z <= 0) d = d * -1.0f;
  // A point at the very centre has no direction, so it is reported as straight down.
  if (Length(d) < 1e-3f) return 180;
  // With x passed first, 0 is up and angles grow clockwise: an offset of (100, 0) gives 90, to the
  // right.
  return std::atan2(d.x, d.y) * Mathf::Rad2Deg;
}

void ThreatWarning::Start() {
  if (!player) player = FindObject("Player");
  if (!audio) audio = GetComponent<AudioSource>();
  if (!arrow)
    if (auto t = Assets::FindTexture("marker_arrow")) arrow = *t;
  if (!alarm)
    if (auto c = Assets::FindClip("alarm")) alarm = *c;
  // Remembered before any blinking, as Update and OnDisable put this colour back.
  if (const Image* bar = healthBar.get()) barColor_ = bar->color;
}

void ThreatWarning::Update() {
  const SceneObject* me = player.get();
  // Stays false when the gunship is inactive or the overlays are down, so the alarm stops then
  // too.
  bool chased = false;
  if (me && me->activeInHierarchy() && CombatOverlaysShown()) {
    float nearest = Mathf::Infinity;
    for (const SceneObject* missile : SeekingMissiles(*me)) {
      const Vec3 at = missile->transform().position();
      const float d = Distance(at, me->transform().position());
      if (d < nearest) {
        nearest = d;
        nearestMissile_ = at;
      }
      chased = true;
    }
  }
  // The source is touched only when the chase begins or ends; otherwise Play would be called on
  // every frame. Without a clip the sound is left out, but alarmOn still changes and the drawn
  // warning appears.
  if (chased != alarmOn && audio) {
    if (chased && alarm) {
      audio->clip = alarm;
      audio->loop = true;
      audio->Play();
    } else {
      audio->Stop();
    }
  }
  alarmOn = chased;

  if (Image* bar = healthBar.get()) {
    const float left =
        GlobalGameState::maxHealth > 0 ? GlobalGameState::myhealth / GlobalGameState::maxHealth : 0;
    // Health of 250 out of 1000 is 0.25, below the default 0.3, so the bar blinks. At 0 or less it
    // does not.
    const bool low = left > 0 && left < lowHealth;
    if (low) {
      bar->color = BlinkOn(blinkRate * 0.7f) ? lowHealthColor : lowHealthColor * 0.45f;
      // Keeps the bar's own opacity in both phases of the blink, whatever the scaling did to
      // alpha.
      bar->color.a = barColor_.a;
    } else if (barBlinking_) {
      // Done once, on the first frame after the blinking ends; after that the bar's colour is left
      // alone.
      bar->color = barColor_;
    }
    barBlinking_ = low;
  }
}

void ThreatWarning::OnDisable() {
  if (alarmOn && audio) audio->Stop();
  alarmOn = false;
  if (Image* bar = healthBar.get(); bar && barBlinking_) bar->color = barColor_;
  barBlinking_ = false;
}

void ThreatWarning::DrawRingArrow(float bearing, Color color, float scale) const {
  const Vec2 centre = Crosshair::AimPoint();
  const float r = ringRadius * scale, s = arrowSize * scale;
  const float rad = bearing * Mathf::Deg2Rad;
  // GUI y grows downwards, so the cosine is subtracted: bearing 0 lies above the aim point and 90
  // to its right.
  const Vec2 at{centre.x + std::sin(rad) * r, centre.y - std::cos(rad) * r};
  GUI::SetColor(color);
  GUI::RotateAroundPivot(bearing, at);
  GUI::DrawTexture(Rect(at.x - s / 2, at.y - s / 2, s, s), arrow);
  // Without this the rotation would carry over to whatever is drawn next.
  GUI::ResetMatrix();
}

void ThreatWarning::OnGUI() {
  if (!GUI::Shown() || !CombatOverlaysShown()) return;
  const Camera* cam = Camera::main();
  if (!cam || !arrow) return;
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const float scale = OverlayScale();
  const double now = Time::time();
  for (const MissionStats::Event& hit : MissionStats::hitsTaken()) {
    const double age = now - hit.time;
    if (age < 0 || age >= hitArrowTime) continue;
    Color c = hitColor;
    // Fades in a straight line: with the defaults, a hit 0.3 s old keeps 1 - 0.3 / 1.2 = 0.75 of
    // its opacity.
    c.a *= static_cast<float>(1 - age / hitArrowTime);
    DrawRingArrow(ScreenBearing(cam->WorldToScreenPoint(hit.where), screen), c, scale);
  }
  if (!alarmOn) {
    GUI::SetColor(Color::white());
    return;
  }
  const bool on = BlinkOn(blinkRate);
  Color c = alarmColor;
  if (!on) c.a *= 0.35f;
  // The larger scale sets this arrow outside the hit arrows: at 720 lines its radius is 110 * 1.3
  // = 143.
  DrawRingArrow(ScreenBearing(cam->WorldToScreenPoint(nearestMissile_), screen), c, scale * 1.3f);
  GUI::SetColor(Color::white());
  GUIStyle style;
  style.font = "hud";
  style.fontSize = static_cast<int>(std::lround(24 * scale));
  style.alignment = "UpperCenter";
  style.textColor = c;
  GUI::Label(AlarmLabel(screen), "MISSILE", style);
}

Rect ThreatWarning::AlarmLabel(Vec2 screen) const {
  if (!alarmOn) return {};
  const float scale = screen.y / kOverlayReferenceHeight;
  const Vec2 centre = Crosshair::AimPoint();
  // At 720 lines the box is 300 wide and its top lies 110 + 70 = 180 pixels above the aim point.
  return Rect(centre.x - 150 * scale, centre.y - ringRadius * scale - 70 * scale, 300 * scale,
              std::lround(24 * scale) * 1.4f);
}

void ThreatWarning::Describe(TypeInfo<ThreatWarning>& t) {
  t.Field("lowHealth", &ThreatWarning::lowHealth)
      .Field("hitArrowTime", &ThreatWarning::hitArrowTime)
      .Field("ringRadius", &ThreatWarning::ringRadius)
      .Field("arrowSize", &ThreatWarning::arrowSize)
      .Field("blinkRate", &ThreatWarning::blinkRate)
      .Field("alarmColor", &ThreatWarning::alarmColor)
      .Field("hitColor", &ThreatWarning::hitColor)
      .Field("lowHealthColor", &ThreatWarning::lowHealthColor)
      .Field("arrow", &ThreatWarning::arrow)
      .Field("alarm", &ThreatWarning::alarm)
      .Field("audio", &ThreatWarning::audio)
      .Field("healthBar", &ThreatWarning::healthBar)
      .Field("player", &ThreatWarning::player)
      .Field("alarmOn", &ThreatWarning::alarmOn);
}

}  // namespace sky

/*
 * Reports the player's hits and kills from the mission's shared records, without any call from the
 * weapons. Update plays a tick when the hit total has grown, while OnGUI works out marker and
 * notices afresh from the time stamps of the recorded hits and kills. The one piece of progress it
 * keeps is the number of hits already heard.
 */
#include "game/presentation/hit_feedback.h"

#include <cctype>
#include <cmath>

#include "game/presentation/crosshair.h"
#include "game/presentation/overlay_gate.h"
#include "game/state/mission_stats.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {
namespace {

// What the player calls a unit.
std::string Kind(const std::string& unit) {
  // Matches by prefix, so a name with a suffix such as "Drone(Clone)" still counts.
  if (unit.rfind("Drone", 0) == 0) return "DRONE";
  if (unit.rfind("HelicopterEnemy", 0) == 0) return "HELICOPTER";
  if (unit.rfind("PatrolBoat", 0) == 0) return "PATROL BOAT";
  if (unit.rfind("Destroyer", 0) == 0) return "DESTROYER";
  if (unit.rfind("f16a", 0) == 0) return "JET";
  // Other names lose everything from the first bracket: "Tank(Clone)" gives "TANK". Without a
  // bracket, find returns npos and the whole name stays.
  std::string name = unit.substr(0, unit.find('('));
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.empty() ? "TARGET" : name;
}

}  // namespace

std::string HitFeedback::Notice(const std::string& unit, int reward) {
  std::string text = Kind(unit) + " DOWN";
  if (reward > 0) text += "  +" + std::to_string(reward);
  return text;
}

void HitFeedback::Start() {
  if (!audio) audio = GetComponent<AudioSource>();
  if (!marker)
    if (auto t = Assets::FindTexture("hit_marker")) marker = *t;
  if (!hitSound)
    if (auto c = Assets::FindClip("hit")) hitSound = *c;
  // Hits landed before this point are not ticked.
  hitsHeard_ = static_cast<size_t>(MissionStats::totals().hits);
}

void HitFeedback::Update() {
  const auto heard = static_cast<size_t>(MissionStats::totals().hits);
  // Several hits within one frame give a single tick. The count moves on even when no sound can
  // play, so missed ticks do not pile up.
  if (heard > hitsHeard_ && audio && hitSound) audio->PlayOneShot(hitSound, 0.6f);
  hitsHeard_ = heard;
}

void HitFeedback::OnGUI() {
  if (!GUI::Shown() || !CombatOverlaysShown()) return;
  const double now = Time::time();
  const float scale = OverlayScale();
  const Vec2 at = Crosshair::AimPoint();
  const auto& hits = MissionStats::hits();
  const auto& kills = MissionStats::kills();
  // A recent kill recolours and enlarges the hit marker; it does not draw one by itself.
  const bool killed = !kills.empty() && now - kills.back().time < markerTime;
  if (marker && !hits.empty() && now - hits.back().time < markerTime) {
    // It grows a little as it fades, so a run of hits reads as a beat.
    const float age = static_cast<float>((now - hits.back().time) / markerTime);
    // Halfway through its time the marker is 64 * 1.125 = 72 pixels at scale 1, or about 101 with
    // a kill.
    const float s = markerSize * scale * (1 + 0.25f * age) * (killed ? 1.4f : 1);
    Color c = killed ? killColor : markerColor;
    c.a *= 1 - age * 0.6f;
    GUI::SetColor(c);
    GUI::DrawTexture(Rect(at.x - s / 2, at.y - s / 2, s, s), marker);
    GUI::SetColor(Color::white());
  }
  // The newest kills, newest on top, each for its own while.
  GUIStyle style;
  style.font = "hud";
  style.fontSize = static_cast<int>(std::lround(20 * scale));
  style.alignment = "UpperCenter";
  float y = at.y + 48 * scale;
  for (auto k = kills.rbegin(); k != kills.rend(); ++k) {
    const double age = now - k->time;
    // Kills are walked from the back, newest first, so once one is too old the rest are older
    // still.
    if (age >= noticeTime) break;
    style.textColor = noticeColor;
    // Fades over the last half second: with noticeTime at 2.5, a notice is opaque until age 2 and
    // half clear at 2.25.
    style.textColor.a = static_cast<float>(Mathf::Clamp01((noticeTime - age) / 0.5));
    GUI::Label(Rect(at.x - 200 * scale, y, 400 * scale, style.fontSize * 1.4f),
               Notice(k->what, k->reward), style);
    y += style.fontSize * 1.3f;
  }
}

void HitFeedback::Describe(TypeInfo<HitFeedback>& t) {
  t.Field("markerTime", &HitFeedback::markerTime)
      .Field("markerSize", &HitFeedback::markerSize)
      .Field("noticeTime", &HitFeedback::noticeTime)
      .Field("markerColor", &HitFeedback::markerColor)
      .Field("killColor", &HitFeedback::killColor)
      .Field("noticeColor", &HitFeedback::noticeColor)
      .Field("marker", &HitFeedback::marker)
      .Field("hitSound", &HitFeedback::hitSound)
      .Field("audio", &HitFeedback::audio);
}

}  // namespace sky

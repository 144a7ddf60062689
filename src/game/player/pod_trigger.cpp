/*
 * Turns two keys into messages for whichever pod shares the object, so this component needs no
 * reference to a particular pod type to fire or reload. The stored held flag is the last trigger
 * state sent; Update and OnDisable compare against it, and OnGUI reads the pod's counts directly
 * to draw the label.
 */
#include "game/player/pod_trigger.h"

#include <cctype>
#include <cmath>

#include "game/player/bullet_cs.h"
#include "game/player/missile_cs.h"
#include "game/player/player_control.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sky {
namespace {

std::string Upper(std::string key) {
  // The cast to unsigned char is required because toupper is undefined for negative char values
  // other than EOF.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

void PodTrigger::Describe(TypeInfo<PodTrigger>& t) {
  t.Field("triggerKey", &PodTrigger::triggerKey)
      .Field("reloadKey", &PodTrigger::reloadKey)
      .Field("label", &PodTrigger::label)
      .Field("labelPosition", &PodTrigger::labelPosition)
      .Field("held", &PodTrigger::held);
}

void PodTrigger::Update() {
  // The pods obey the gunship's flight and fire gate, as its own launchers do.
  const bool down = PlayerControl::LetsGo && Input::GetKey(triggerKey);
  // The pod hears only changes, not every frame. Shutting the gate with the key down counts as a
  // release, so the pod stops firing.
  if (down != held) {
    held = down;
    gameObject().SendMessage("SetTriggerState", held);
  }
  if (PlayerControl::LetsGo && Input::GetKeyDown(reloadKey)) gameObject().SendMessage("Reload");
}

void PodTrigger::OnDisable() {
  // Update no longer runs once disabled, so a held trigger is released here or the pod would never
  // hear of it.
  if (!held) return;
  held = false;
  gameObject().SendMessage("SetTriggerState", false);
}

void PodTrigger::OnGUI() {
  if (!PlayerControl::LetsGo || !GUI::Shown()) return;
  int count = 0, capacity = 0;
  if (const auto* gun = GetComponent<BulletCS>()) {
    count = gun->bulletCount;
    capacity = gun->bulletCapacity;
  } else if (const auto* rockets = GetComponent<MissileCS>()) {
    count = rockets->bulletCount;
    capacity = rockets->bulletCapacity;
  } else {
    return;
  }
  // At 1920 x 1080 the area ratio is 2.25 and the scale 1.5, so the 15-point text becomes 22.5 and
  // rounds to 23.
  const float scale = std::sqrt(static_cast<float>(Screen::width()) * Screen::height() /
                                (1280.0f * 720.0f));
  GUIStyle style;
  style.fontSize = static_cast<int>(std::lround(15 * scale));
  style.textColor = count > 0 ? Color{1, 0.82f, 0.4f, 1} : Color{1, 0.35f, 0.3f, 1};
  const std::string text = label + " [" + Upper(triggerKey) + "]  " + std::to_string(count) +
                           "/" + std::to_string(capacity) +
                           (count > 0 ? "" : "  RELOAD [" + Upper(reloadKey) + "]");
  GUI::Label(Rect(labelPosition.x * scale, labelPosition.y * scale, 320 * scale, 22 * scale), text,
             style);
}

}  // namespace sky

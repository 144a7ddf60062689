/*
 * Draws the parts of the screen that missions and boss fights share: the clock's text, and the one
 * helicopter model that shows. Both work only from their arguments and the stored choice.
 */
#include "game/mission/fight_screen.h"

#include <cmath>

#include "game/state/prefs_keys.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"

namespace sky::fight_screen {
namespace {

std::string Part(double v) { return " " + FormatPadded(v, 2) + " "; }

}  // namespace

// Minutes are cut to whole ones and the seconds are what is left over 60, so 125.2 gives " 02 : 05
// ".
std::string ClockText(double elapsed) {
  const int minutes = static_cast<int>(elapsed) / 60;
  return Part(minutes) + ":" + Part(std::fmod(elapsed, 60.0));
}

void ShowChosenHelicopter(const std::vector<Ref<SceneObject>>& models, std::string_view who) {
  // All models go off first, so a choice out of range leaves none showing, with an error in the
  // log.
  for (const Ref<SceneObject>& heli : models)
    if (heli) heli->SetActive(false);
  const int selected = Prefs::GetInt(keys::SelectedHeli);
  if (selected >= 0 && static_cast<size_t>(selected) < models.size()) {
    if (const Ref<SceneObject>& heli = models[static_cast<size_t>(selected)]) heli->SetActive(true);
  } else {
    LogError(std::string(who) + ": no helicopter model " + std::to_string(selected));
  }
}

}  // namespace sky::fight_screen

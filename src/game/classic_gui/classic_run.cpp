/*
 * Drives a mission from the menu to its outcome by polling. Each call to Over looks at what the
 * current scene holds and takes the step that fits: inside a mission it closes the briefing and
 * checks the outcome, on the main menu it opens the classic screens and plays the mission's card,
 * and elsewhere it waits. Progress is read from the scene rather than kept here, and Summary
 * reports from the same mission rules and the shared counters.
 */
#include "game/classic_gui/classic_run.h"

#include <cstdio>

#include "game/classic_gui/all_gui.h"
#include "game/classic_gui/classic_entry.h"
#include "game/classic_gui/classic_mission.h"
#include "game/classic_gui/classic_mission_lock.h"
#include "game/state/mission_stats.h"
#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace sky {
namespace {

template <class T>
T* First() {
  return FindObjectOfType<T>();
}

// The object named `name` under `root`, shown or not.
SceneObject* Under(SceneObject& root, const std::string& name) {
  for (SceneObject* child : root.transform().children()) {
    if (child->name() == name) return child;
    if (SceneObject* found = Under(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// The range is checked here because ClassicMissionLock::Open has no lower limit and would accept
// mission 0.
bool ClassicRun::Open(int mission, int maxLevel) {
  return mission >= 1 && mission <= AllGUI::kLastMission &&
         ClassicMissionLock::Open(mission, maxLevel);
}

bool ClassicRun::Over() const {
  if (ClassicMission* rules = First<ClassicMission>()) {
    AllGUI* screens = AllGUI::instance;
    if (screens && screens->objpanel && screens->objpanel->activeSelf()) {
      screens->objfuntion();  // the mission's briefing, closed as a player closes it
      // The pilot is engaged only in the call that closes the briefing. human_ selects which pilot
      // is looked up and has no effect unless autopilot_ is set.
      if (autopilot_)
        if (rules->player)
          if (Component* pilot = FindComponent(*rules->player, human_ ? "HumanPilot" : "Autopilot"))
            CallMethod(*pilot, "Engage");
    }
    // A win is over once its progress is stored.
    return rules->lost || (rules->won && screens && screens->currentState == GameState::Complete);
  }
  if (Scenes::activeName() != "main menu") return false;  // on the way
  ClassicEntry* entry = First<ClassicEntry>();
  if (entry && entry->classic && !entry->classic->activeSelf()) {
    entry->Open();
    // The steps below wait for a later call, once the screens exist and report the MainMenu state.
    return false;
  }
  AllGUI* screens = AllGUI::instance;
  if (!screens || screens->currentState != GameState::MainMenu) return false;
  // The opening panel is closed before the card is pressed; for mission 3 the card sought is
  // "Mission3Briefing".
  if (screens->objpanel && screens->objpanel->activeSelf()) screens->objfuntion();
  // The mission's card carries the name the briefing rule reads.
  if (SceneObject* card = Under(screens->gameObject(), "Mission" + std::to_string(mission_) + "Briefing"))
    screens->PressedPlayMissionBriefing(card);
  return false;
}

std::string ClassicRun::Summary(double wallSeconds) const {
  const ClassicMission* rules = First<ClassicMission>();
  const char* outcome = !rules        ? "not found"
                        : rules->won  ? "won"
                        : rules->lost ? "lost"
                                      : "unfinished";
  const MissionStats::Totals& totals = MissionStats::totals();
  // startTime is used only while the totals are running; otherwise the mission time is reported as
  // 0.
  const double played = totals.running ? Time::time() - totals.startTime : 0;
  char line[256];
  std::snprintf(line, sizeof line,
                "classic mission %d %s after %.1f s, Reward %d (%.1f s simulated, %.3f s wall)",
                mission_, outcome, played, Prefs::GetInt(keys::Reward), Time::time(), wallSeconds);
  return std::string(line) + "\n  " + MissionStats::Summary();
}

}  // namespace sky

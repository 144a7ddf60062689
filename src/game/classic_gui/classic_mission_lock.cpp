/*
 * Refreshes a mission's play button from the campaign's progress on each update, so it follows a
 * change in maxLevel without being notified.
 */
#include "game/classic_gui/classic_mission_lock.h"

#include <algorithm>

#include "game/state/global_engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

bool ClassicMissionLock::Open(int mission, int maxLevel) {
  // A maxLevel of 0 is raised to 1, keeping mission 1 open; with 3, mission 3 is open and 4
  // locked.
  return mission <= std::max(maxLevel, 1);
}

void ClassicMissionLock::Update() {
  const bool open = Open(mission, GlobalEngine::maxLevel);
  if (auto* button = GetComponent<Button>()) button->interactable = open;
  if (auto* label = gameObject().GetComponentInChildren<Text>()) label->text = open ? openText : lockedText;
}

void ClassicMissionLock::Describe(TypeInfo<ClassicMissionLock>& t) {
  t.Field("mission", &ClassicMissionLock::mission)
      .Field("openText", &ClassicMissionLock::openText)
      .Field("lockedText", &ClassicMissionLock::lockedText);
}

}  // namespace sky

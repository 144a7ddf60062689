/*
 * Calls TypeOf once for each classic behaviour that scene files may name; the results are ignored
 * because the call is made for its registering effect.
 */
#include "game/classic_gui/register_classic_types.h"

#include "game/classic_gui/all_gui.h"
#include "game/classic_gui/classic_entry.h"
#include "game/classic_gui/classic_mission.h"
#include "game/classic_gui/classic_mission_lock.h"
#include "game/classic_gui/loading_fallback.h"
#include "platform/reflect.h"

namespace sky {

void RegisterClassicTypes() {
  TypeOf<AllGUI>();
  TypeOf<ClassicEntry>();
  TypeOf<ClassicMission>();
  TypeOf<ClassicMissionLock>();
  TypeOf<LoadingFallback>();
}

}  // namespace sky

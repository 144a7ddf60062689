/*
 * Resets the values named here first, then runs the functions other subsystems handed to Add.
 */
#include "game/state/class_state.h"

#include <vector>

#include "game/state/chosen_level.h"
#include "game/state/global_engine.h"
#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"

namespace sky::ClassState {
namespace {

// Built on first use, so Add works in whatever order the files' own initialisers run.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;  // filled while the program loads
  return resets;
}

}  // namespace

void Reset() {
  GlobalGameState::ResetClassState();
  GlobalEngine::ResetClassState();
  ChosenLevel::Level_No = 0;
  MissionStats::Reset();
  for (void (*reset)() : Resets()) reset();
}

bool Add(void (*reset)()) {
  Resets().push_back(reset);
  return true;
}

}  // namespace sky::ClassState

/*
 * Calls TypeOf once for each of the two state behaviours, purely for its effect; the results are
 * dropped.
 */
#include "game/state/register_state_types.h"

#include "game/state/global_engine.h"
#include "game/state/global_game_state.h"
#include "platform/reflect.h"

namespace sky {

void RegisterStateTypes() {
  TypeOf<GlobalEngine>();
  TypeOf<GlobalGameState>();
}

}  // namespace sky

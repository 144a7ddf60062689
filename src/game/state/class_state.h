#pragma once

namespace sky {

// The game's class-wide values (the shared combat state, the chosen mission, the mission's
// counters, the classic flow's settings, each subsystem's current controllers and gates) back to
// those of a fresh run. The program does it once at start and test fixtures before each test;
// nothing else does: the pools, the chosen mission and the classic settings survive scene changes.
namespace ClassState {
void Reset();
// A subsystem's own class-wide values join the reset; returns true, so that the file that owns
// them can do it as it is loaded:
//   const bool kReset = ClassState::Add(&PlayerControl::ResetClassState);
bool Add(void (*reset)());
}  // namespace ClassState

}  // namespace sky

#pragma once

namespace sky::test {

// Every component type the engine provides (physics, screen UI, audio, rendering, ad
// networks), as the game makes them known at start-up.
void RegisterEveryEngineType();
// Every behaviour of the game's subsystems.
void RegisterEveryGameType();
// Both: what a scene file of the shipped content may name.
void RegisterEveryType();

}  // namespace sky::test

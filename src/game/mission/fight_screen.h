#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky::fight_screen {

// What a mission and a boss fight put on their screen alike.

// The fight clock's text for the seconds since it started: " MM : SS " (each part at least two
// digits, the seconds' halves rounded away from zero).
std::string ClockText(double elapsed);

// Five medkits and five weapon refills for the fight, shown on their buttons.
void StockSupplies(const Ref<Text>& medkits, const Ref<Text>& refills);

// Only the helicopter model the player chose in the hangar shows; `who` names the controller in
// the error for a choice without a model.
void ShowChosenHelicopter(const std::vector<Ref<SceneObject>>& models, std::string_view who);

}  // namespace sky::fight_screen

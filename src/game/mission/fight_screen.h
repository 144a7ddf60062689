#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace sky::fight_screen {

// What a mission and a boss fight put on their screen alike.

// The fight clock's text for the seconds since it started: " MM : SS " (each part at least two
// digits, the seconds' halves rounded away from zero).
std::string ClockText(double elapsed);

// Only the helicopter model the player chose in the hangar shows; `who` names the controller in
// the error for a choice without a model.
void ShowChosenHelicopter(const std::vector<Ref<SceneObject>>& models, std::string_view who);

}  // namespace sky::fight_screen

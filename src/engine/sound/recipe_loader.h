#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/sound_recipe.h"

namespace sky::sound {

// Recipes read from JSON, and the files that could not be.
//
// A recipe file holds one object:
//   duration  seconds (required)            loop   true for a seamless loop (default false)
//   peak      0..1, loudest sample (0.9)    drive  soft saturation, 0 = none (default 0)
//   layers    non-empty array of layers (required), each:
//     osc        "sine", "square", "saw", "triangle" or "noise" (required)
//     frequency  hertz, or {"from", "to", "curve": "exponential" | "linear"} gliding over each
//                event (required for tones; for noise optional, see SoundRecipe::Layer)
//     duty       square only, 0.01..0.99 (0.5)   gain  (1)   seed  noise only, whole number
//     start      seconds into the sound (0)      length  of one event (to the end of the sound)
//     repeat     {"count", "every"}: count events, every seconds apart (one event)
//     envelope   {"attack", "decay", "sustain" (0..1), "release"} (flat, no attack or release)
//     filters    array of {"type": "lowpass" | "highpass", "cutoff": hertz or a glide}
// Unknown fields are refused, so typing mistakes do not pass unnoticed.
struct RecipeSet {
  struct Error {
    std::string file;
    std::string pointer;  // JSON pointer to the fault; empty for the whole file
    std::string reason;

    // "file: /pointer: reason".
    std::string ToString() const;
  };

  std::vector<SoundRecipe> recipes;
  std::vector<Error> errors;
};

// One recipe from JSON text: a set holding either the recipe or its error. `file` only names it
// in the error.
RecipeSet ParseRecipe(std::string_view text, std::string name, std::string file);

// Every *.json file in directory, in name order, each named after its file (without .json).
// Files with faults are left out; each fault is logged as a warning and returned.
RecipeSet LoadRecipes(const std::filesystem::path& directory);

}  // namespace sky::sound

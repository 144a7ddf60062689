#pragma once

#include <filesystem>
#include <vector>

#include "platform/assets.h"

namespace sky {

// Makes the game's sounds (the recipes in the "sounds" folder of contentDir) known by name with
// the lengths AudioSystem gives them, without synthesising anything or touching a sound device:
// headless runs load the same scenes as the desktop. Returns the clips in name order.
std::vector<AudioClip> RegisterClipNamesOnly(const std::filesystem::path& contentDir);

}  // namespace sky

#pragma once

namespace sky {

// Makes the sound source and listener types known by name, for scene files and templates.
void RegisterAudioTypes();

}  // namespace sky

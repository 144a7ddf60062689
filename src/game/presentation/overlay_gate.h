#pragma once

namespace sky {

// Whether the mission's combat overlays are up: while the gunship flies a running mission, not
// behind the briefing, the pause panel or a result panel, in the missions and boss fights as in
// the classic campaign's scenes.
bool CombatOverlaysShown();

// The overlays are laid out for a screen this many pixels high and scale with the real height.
constexpr float kOverlayReferenceHeight = 720;
float OverlayScale();

}  // namespace sky

#pragma once

namespace sky {

// Whether the mission's combat overlays are up: while the gunship flies a running mission, not
// behind the briefing, the pause panel or a result panel.
bool CombatOverlaysShown();

}  // namespace sky

#pragma once

#include "platform/scene.h"

namespace sky {

// The classic flow's settings, shared class-wide for one run of the game. The behaviour itself
// has no rule; only its class-wide fields matter.
class GlobalEngine : public Behaviour {
  SKY_COMPONENT(GlobalEngine)
 public:
  static inline bool soundEnable = true;  // sound effects on
  static inline bool musicEnable = true;  // music on; not restored from "Music"
  static inline int maxLevel = 0;         // highest classic mission open, 1 to 30, once loaded
  static inline int currentScene = 0;     // the classic mission chosen in the briefing

  // The values of a fresh run; tests start from here.
  static void ResetClassState();
};

}  // namespace sky

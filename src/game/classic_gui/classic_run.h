#pragma once

#include <string>

namespace sky {

// A headless run of one classic mission (`--classic N [--autopilot]`), played as a person plays
// it: the classic screens opened from the main menu and set running, the mission's briefing
// played, the loading scene, then the mission's own briefing closed and, when asked, the
// gunship flown by its autopilot, until the mission is won (and its progress stored) or lost.
// The screens and the mission rules are reached by their type names, fields and methods.
class ClassicRun {
 public:
  ClassicRun(int mission, bool autopilot, bool human)
      : mission_(mission), autopilot_(autopilot), human_(human) {}

  // Whether the stored progress has opened the mission.
  static bool Open(int mission, int maxLevel);

  // After each frame: the next step a player would take, and whether the mission has ended.
  bool Over() const;
  // "classic mission 1 won after 140.2 s, Reward 300 (150.3 s simulated, 0.8 s wall)", then the
  // mission's counters on a line of their own.
  std::string Summary(double wallSeconds) const;

 private:
  int mission_;
  bool autopilot_;
  bool human_;
};

}  // namespace sky

#pragma once

#include <string>

namespace sky {

class Component;

// A headless run of one mission (`--level N [--autopilot]`): mission N of the mission scene, its
// briefing closed with "OK" as a player closes it, flown by the gunship's autopilot when asked,
// until it is won or lost. One line tells how it ended, after how much mission time, and the
// kill rewards earned. The mission controller is reached as any other behaviour of a higher
// subsystem: by its type name, its fields and its methods.
class MissionRun {
 public:
  // `human`: the human-limited pilot flies in place of the autopilot.
  MissionRun(int level, bool autopilot, bool human)
      : level_(level), autopilot_(autopilot), human_(human) {}

  // Before the mission scene loads: the mission the menu would have chosen.
  void Choose() const;
  // After each frame: closes the briefing once it is up, and whether the mission has ended.
  bool Over() const;
  // "mission 0 won after 145.2 s, Reward 300 (145.2 s simulated, 0.844 s wall)", then the
  // mission's counters on a line of their own.
  std::string Summary(double wallSeconds) const;

 private:
  int level_;
  bool autopilot_;
  bool human_;
};

}  // namespace sky

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sky {

class Component;

// A headless run of one mission (`--level N [--autopilot]`) or boss fight (`--boss N`): fight N
// of the mission or boss-fight scene, its briefing closed with "OK" as a player closes it, flown
// by the gunship's autopilot when asked, until it is won or lost. One line tells how it ended,
// after how much time, and the kill rewards earned. The controller is reached as any other
// behaviour of a higher subsystem: by its type name, its fields and its methods.
class MissionRun {
 public:
  // `human`: the human-limited pilot flies in place of the autopilot; `boss`: a boss fight.
  MissionRun(int level, bool autopilot, bool human, bool boss = false)
      : level_(level), autopilot_(autopilot), human_(human), boss_(boss) {}

  // Before the mission scene loads: the mission the menu would have chosen.
  void Choose() const;
  // Once the fight's scene is in place: why the run cannot be flown (no such fight, or nothing
  // in it to fight), if it cannot. Read from the scene, so it follows the content.
  std::optional<std::string> Refusal() const;
  // After each frame: closes the briefing once it is up, and whether the mission has ended.
  bool Over() const;
  // "mission 0 won after 145.2 s, Reward 300 (145.2 s simulated, 0.844 s wall)" ("boss fight
  // 0 ..." for a boss fight), then the fight's counters on a line of their own.
  std::string Summary(double wallSeconds) const;

  // The controller of the scene's fight (the mission or the boss controller), or null.
  static Component* Controller();
  // A bool field of the controller: "Starttimer", "isComp", "isFail".
  static bool Flag(const Component& controller, std::string_view field);
  // Hands the gunship of the controller to the autopilot or the human-limited pilot.
  static void Engage(const Component& controller, bool human);
  // Seconds of the fight's clock, 0 before "OK".
  static double Played(const Component& controller);

 private:
  int level_;
  bool autopilot_;
  bool human_;
  bool boss_;
};

}  // namespace sky

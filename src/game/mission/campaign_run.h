#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/object.h"

namespace sky {

class Component;
class SceneObject;

// The whole campaign headless (`--campaign --autopilot [human]`): from the main menu of a new
// player, the twenty missions and then the five boss fights in order, each chosen with its own
// button of the level or boss list, its briefing closed with "OK", flown by the autopilot, and
// left with the complete panel's "Next", as a player goes through them. The ammunition pools
// carry over and the buttons open one after another as the fights are won; a fight whose
// button is still locked, or a fight lost, ends the run. One line per fight as it ends, a
// closing line with the totals.
class CampaignRun {
 public:
  static constexpr int kMissions = 20;
  static constexpr int kBossFights = 5;

  // `seed`: each fight's random numbers start from it as the fight is chosen, so that a fight
  // plays the same whatever came before it.
  CampaignRun(bool human, uint64_t seed, std::ostream& out)
      : human_(human), seed_(seed), out_(&out) {}

  // After each frame: presses what the screen on show needs next; true once the run is over.
  bool Over();
  // "campaign won: 25 of 25 fights, 4210.5 s of play, Reward 41230, shots ..., hits ...,
  // accuracy 61% (4400.1 s simulated, 30.2 s wall)"
  std::string Summary(double wallSeconds) const;
  // Every fight won.
  bool AllWon() const { return won_ == kMissions + kBossFights; }

  // "mission 3" or "boss fight 1" for the fight number 0 to 24.
  static std::string Name(int fight);

 private:
  bool InMenu(Component& menu);
  bool InFight(Component& controller);
  void Line(const std::string& outcome, double played);

  bool human_;
  uint64_t seed_;
  std::ostream* out_;
  int next_ = 0;  // the fight to play now, 0 to 24
  int won_ = 0;
  bool over_ = false;
  // The controllers whose fight was started and whose end was written, by handle: the next
  // fight's controller may take the place in memory of the last one, never its handle.
  Handle flown_;
  Handle ended_;
  double played_ = 0;
  int reward_ = 0, shots_ = 0, hits_ = 0, kills_ = 0;
};

}  // namespace sky

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace sky {

// Where every kind of fight (a mission, a boss fight, a classic mission) hooks into the
// recording of fights: at its start, at each outcome, at each button of its screens and when a
// pilot takes the controls. It also gives the recording the class-wide values fights start
// from (health, the ammunition pools, the chosen mission, the classic flow's settings) and
// takes them back when a recording is played.
class FightRecord {
 public:
  // What one of the fight's buttons does, by its id ("OK", "Pause").
  using Press = std::function<void(const std::string& id)>;

  // The fight of the scene just loaded begins: `kind` is "mission", "boss" or "classic";
  // `seconds` tells how long it has run.
  static void Begin(std::string kind, int number, const Ref<SceneObject>& gunship, Press press,
                    std::function<double()> seconds);
  static void Won(double seconds);
  static void Lost(double seconds);
  // A lost fight goes on after a revive: it is undecided again.
  static void Revived();
  // A button of the fight's screens was pressed, by whatever pressed it.
  static void Button(std::string_view id);
  // A pilot took the controls: "full" (the autopilot) or "human" (the human-limited pilot,
  // whose keys are part of the recorded input). Either takes them again on playback.
  static void Pilot(std::string_view which);
};

}  // namespace sky

#pragma once

#include <array>
#include <string>
#include <vector>

namespace sky {

// A person at the keyboard, as numbers: how long the eyes and hands take, how well they aim,
// how fast fingers press keys, and how far the screen shows enemies. The human-limited pilot
// plays by this table and nothing else; tests hold it to it.
struct HumanLimits {
  // Seconds from something showing on the screen to the hands acting on it.
  float reactionTime = 0.3f;
  // Seconds between two looks at the screen.
  float lookInterval = 0.1f;
  // Degrees by which the guess of where a target is may be off (the spread of a wandering
  // error), and the seconds over which that error wanders from one side to the other.
  float aimError = 0.8f;
  float aimDriftTime = 1.5f;
  // The share of a target's drift the eyes allow for when aiming ahead of it.
  float leadShare = 0.7f;
  // Seconds between two changes of one key: about eight taps a second at most.
  float keyInterval = 0.12f;
  // How far the screen's markers and the radar show enemies.
  float sightRange = 3500;
  // The share of full health below which a person reaches for a medkit, and the seconds
  // between two reaches.
  float medkitAt = 0.35f;
  float medkitInterval = 4;
  // The share of a full gun or rocket pool below which a person presses the weapon refill.
  float refillAt = 0.15f;
};

inline constexpr HumanLimits kHumanLimits{};

// The keys a person's hands hold, with the finger speed of the limits: a key changes at most
// once per `keyInterval`; a wish to change it sooner waits. Every change is logged.
class HumanHands {
 public:
  enum Key {
    NoseDown,
    NoseUp,
    TurnLeft,
    TurnRight,
    FlyForward,
    FlyBack,
    Gun,
    Rockets,
    Missiles,
    kKeys
  };
  struct Change {
    double time;
    Key key;
    bool down;
  };
  static constexpr size_t kLogSize = 512;

  explicit HumanHands(float keyInterval) : keyInterval_(keyInterval) {}
  // The key's name for each key, from the controls in force; empty names press nothing.
  void Bind(std::array<std::string, kKeys> names) { names_ = std::move(names); }
  // Wants the key down or up; returns true when it changed now.
  bool Want(Key key, bool down, double now);
  // Lets go of every key at once (the hands leave the keyboard).
  void ReleaseAll(double now);
  bool held(Key key) const { return held_[key]; }
  const std::vector<Change>& log() const { return log_; }

 private:
  void Set(Key key, bool down, double now);

  float keyInterval_;
  std::array<std::string, kKeys> names_;
  std::array<bool, kKeys> held_{};
  std::array<double, kKeys> changed_{};
  std::array<bool, kKeys> touched_{};
  std::vector<Change> log_;
};

}  // namespace sky

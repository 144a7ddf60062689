#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"

namespace sky {

// A jet that flies into the ground (or whatever carries one of its tags) is damaged by it, with
// a crash sound.
class FlightOnHit : public Behaviour {
  SKY_COMPONENT(FlightOnHit)
 public:
  std::vector<std::string> Tag{"Terrain"};  // what damages the jet on contact
  int Damage = 100;
  std::vector<AudioClip> SoundOnHit;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace sky

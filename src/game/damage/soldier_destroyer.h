#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// Health and death of a soldier: damage comes as the message "SetDamage"; once his health is
// below 0 he falls as one of two bodies, pays his reward once and is gone at the end of the frame.
class SoldierDestroyer : public Behaviour {
  SKY_COMPONENT(SoldierDestroyer)
 public:
  static constexpr float kBodyLife = 5;

  float health = 3;
  float recvForce = 1;
  std::vector<Template> deadSoldier;  // two bodies, one picked at random
  bool bFlag = false;                 // dead
  bool done = false;
  int Reward = 0;

  void SetDamage(int damage);
  void DeadSoldier();

  // Fewer than two dead bodies to pick from, or nothing. Content that says so is refused when it
  // is read; a soldier built another way reports it on his first frame.
  std::optional<std::string> ContentFault() const;

  void Start() override;
};

}  // namespace sky

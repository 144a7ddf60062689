#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// How the mission went, on a result panel: the mission time, the kills, the share of shots that
// hit, the health left and the reward, from the mission's counters, written each time the
// panel comes up.
class ResultStats : public Behaviour {
  SKY_COMPONENT(ResultStats)
 public:
  Ref<Text> label;  // its own object's Text when empty

  // "TIME 03:41   KILLS 4   ACCURACY 9%\nHEALTH LEFT 95%   REWARD $300"
  static std::string Summary(double seconds, int kills, int accuracy, int health, int reward);

  void OnEnable() override;
};

}  // namespace sky

#pragma once

#include <string>

#include "platform/scene.h"

namespace sky {

// An offer paid by watching a video, on its button: while no video is ready (none has loaded
// yet, or the ad settings turned the cards off) its label says so and the button takes no
// press; once one is ready the label reads as authored again.
class VideoOffer : public Behaviour {
  SKY_COMPONENT(VideoOffer)
 public:
  std::string label = "Label";  // the child whose Text tells the offer
  std::string unavailableText = "no video yet";

  void Start() override;
  void Update() override;

 private:
  std::string readyText_;
  bool started_ = false;
};

}  // namespace sky

#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// A line of the menu that says so, for a few seconds, when a store or web link the player
// followed could not be opened (nothing on this computer opens web pages, or the link has no
// page), instead of the button seeming to do nothing.
class LinkNotice : public Behaviour {
  SKY_COMPONENT(LinkNotice)
 public:
  Ref<Text> label;  // its own object's Text when empty
  std::string failedText = "Could not open the page:\nnothing here opens web pages.";
  float seconds = 6;  // real seconds the notice stays

  void Start() override;
  void Update() override;

 private:
  int seen_ = 0;
  double until_ = -1;
};

}  // namespace sky

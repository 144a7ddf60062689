#pragma once

#include "engine/ui/ui_draw_list.h"

namespace sky {

// The spinner shown while the device is busy: a ring of dots in the middle of the screen whose
// bright head goes round once a second.
class BusyIndicator {
 public:
  static constexpr int kDots = 12;

  void Draw(UiDrawList& list, Vec2 screen, double seconds) const;
};

}  // namespace sky

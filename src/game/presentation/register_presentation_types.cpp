#include "game/presentation/register_presentation_types.h"

#include "game/presentation/frames_per_second.h"
#include "game/presentation/gui_scale.h"
#include "game/presentation/waterparticletime.h"

namespace sky {

void RegisterPresentationTypes() {
  TypeOf<FramesPerSecond>();
  TypeOf<waterparticletime>();
  TypeOf<GuiScale>();
}

}  // namespace sky

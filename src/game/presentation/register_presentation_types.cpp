/*
 * Asks the reflection layer once for the type of each presentation component, so that scene files
 * can then name them. It has to run before such a scene is loaded.
 */
#include "game/presentation/register_presentation_types.h"

#include "game/presentation/camera_shake.h"
#include "game/presentation/crosshair.h"
#include "game/presentation/frames_per_second.h"
#include "game/presentation/gui_scale.h"
#include "game/presentation/hit_feedback.h"
#include "game/presentation/lock_indicator.h"
#include "game/presentation/offscreen_markers.h"
#include "game/presentation/threat_warning.h"
#include "game/presentation/waterparticletime.h"
#include "game/presentation/weapon_status.h"
#include "platform/reflect.h"

namespace sky {

void RegisterPresentationTypes() {
  // The returned type information is dropped; the calls are made only for the registration they
  // bring about.
  TypeOf<FramesPerSecond>();
  TypeOf<waterparticletime>();
  TypeOf<GuiScale>();
  TypeOf<OffscreenMarkers>();
  TypeOf<Crosshair>();
  TypeOf<CameraShake>();
  TypeOf<HitFeedback>();
  TypeOf<LockIndicator>();
  TypeOf<WeaponStatus>();
  TypeOf<ThreatWarning>();
}

}  // namespace sky

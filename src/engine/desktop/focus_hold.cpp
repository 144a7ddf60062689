/*
 * Records window events in two flags and, once a frame, turns them into a stopped clock and held
 * sounds. Notice only records; Apply compares the flags with held_ and acts, and Release ends the
 * hold.
 */
#include "engine/desktop/focus_hold.h"

#include "engine/audio/audio_system.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace sky {
namespace {

void HoldSounds(bool held) {
  if (AudioSystem* audio = AudioSystem::Find()) audio->device().SetHeld(held);
}

}  // namespace

void FocusHold::Notice(const gfx::WindowEvent& event) {
  using gfx::WindowEventType;
  switch (event.type) {
    case WindowEventType::FocusLost:
      unfocused_ = true;
      break;
    case WindowEventType::FocusGained:
      unfocused_ = false;
      break;
    case WindowEventType::Minimized:
      minimised_ = true;
      break;
    case WindowEventType::Restored:
      minimised_ = false;
      break;
    default:
      break;
  }
}

void FocusHold::Apply() {
  const bool hold = unfocused_ || minimised_;
  // Whatever the game set while held is what it wants once it runs again.
  if (held_ && Time::timeScale() != 0) scale_ = Time::timeScale();
  if (hold) {
    if (!held_) {
      held_ = true;
      // Taken even when it is 0, so a game that had already stopped its own clock stays stopped
      // after the hold.
      scale_ = Time::timeScale();
      HoldSounds(true);
      Log("the window is not in front: the game waits");
    }
    // Repeated on each held frame, because the game may have set its own scale since.
    Time::SetTimeScale(0);
  } else if (held_) {
    Release();
  }
}

void FocusHold::Release() {
  if (!held_) return;
  held_ = false;
  Time::SetTimeScale(scale_);
  HoldSounds(false);
  Log("the window is in front again: the game runs on");
}

}  // namespace sky

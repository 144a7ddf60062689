#pragma once

#include <optional>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/input/input_bindings.h"
#include "engine/prefs/prefs_store.h"

namespace sky {

class DisplayControl;
class PrefsStore;

// The player's settings while the game runs: the volume sliders, the display and the controls,
// each change applied at once (to the audio system, the window, the input system, when the run
// has them) and saved in the settings store. What game code reads through Settings:: comes from
// here.
//   auto* settings = runtime.AddSystem(std::make_unique<SettingsSystem>(settingsStore));
//   settings->SetDisplay(&windowDisplay);  // the desktop only
class SettingsSystem : public EngineSystem {
 public:
  // `store` is the player's settings (settings.json in the data folder), loaded, shared with the
  // window, the controls and the sound; not owned, it must outlive the system.
  explicit SettingsSystem(PrefsStore& store);

  // The settings system of the current runtime, or null.
  static SettingsSystem* Find();

  PrefsStore& store() { return store_; }

  // Not owned; null (as in headless runs): no display.
  void SetDisplay(DisplayControl* display) { display_ = display; }
  DisplayControl* display() const { return display_; }

  // 0..100: the audio system's sliders, or the stored values in a run without sound.
  int volume(AudioSystem::Slider slider) const;
  void SetVolume(AudioSystem::Slider slider, int percent);

  static constexpr const char* kReduceMotionKey = "view.reduce_motion";
  bool reduceMotion() const { return store_.GetInt(kReduceMotionKey, 0) != 0; }
  void SetReduceMotion(bool on);

  // Per cent of the window's resolution the 3D view is drawn at (see Settings::renderScale).
  static constexpr const char* kRenderScaleKey = "view.render_scale";
  static constexpr int kMinRenderScale = 50, kFullRenderScale = 100;
  static int RenderScale(const PrefsStore& store);
  int renderScale() const { return RenderScale(store_); }
  void SetRenderScale(int percent);

  void SetHandling(const Handling& handling);

  // The controls in effect: the input system's, or those of the store in a run without input.
  InputBindings bindings() const;
  void ResetBindings();

  // The next key or gamepad control that goes down in a later frame rebinds `action` (see
  // Settings::BeginRebind); Escape cancels. A control another action has waits as a conflict
  // until ConfirmRebind takes it from that action or CancelRebind keeps it there.
  void BeginRebind(InputAction action);
  void CancelRebind() {
    rebinding_.reset();
    conflict_.reset();
  }
  std::optional<InputAction> rebinding() const {
    return conflict_ ? std::optional(conflict_->action) : rebinding_;
  }
  struct Conflict {
    InputAction action;   // being rebound
    InputSource pressed;  // the control pressed for it
    InputAction holder;   // the action that has it now
  };
  const std::optional<Conflict>& conflict() const { return conflict_; }
  void ConfirmRebind();

  // Before the frame rules, when this frame's input is in: completes a rebind.
  void BeforeUpdate() override;

 private:
  // Puts `pressed` in place of the action's controls of its kind.
  void Rebind(InputAction action, const InputSource& pressed);
  // Hands the controls to the input system and saves them.
  void Apply(const InputBindings& bindings);

  PrefsStore& store_;
  DisplayControl* display_ = nullptr;
  std::optional<InputAction> rebinding_;
  std::optional<Conflict> conflict_;
  int rebindFrame_ = 0;  // the frame the rebind began in; its own presses do not count
};

}  // namespace sky

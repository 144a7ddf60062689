/*
 * Volumes and controls are read from the live audio or input system when the run has one, and from
 * the prefs store otherwise. Each change is written to the store and saved at once, after the live
 * system has been told. A rebind is a small state machine over rebinding_ and conflict_:
 * BeginRebind arms it, BeforeUpdate takes a press from a later frame, and the result is a cancel,
 * a call to Rebind or a conflict that waits for ConfirmRebind. Changes to the controls all end in
 * Apply, which passes on the complete set of bindings.
 */
#include "engine/settings/settings_system.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/input/input_system.h"
#include "engine/prefs/prefs_store.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace sky {
namespace {

// The loops below cast 0 to kActions - 1 back to InputAction, so the actions must be numbered from
// 0 without gaps, with kCount last.
constexpr int kActions = static_cast<int>(InputAction::kCount);

// Escape cancels a rebind, so no rebind can take it away either.
bool Reserved(const InputSource& s) {
  return s.kind == InputSource::Kind::Key && s.name == "escape";
}

std::string Describe(InputAction action) {
  return "\"" + std::string(InputBindings::Title(action)) + "\"";
}

}  // namespace

SettingsSystem::SettingsSystem(PrefsStore& store) : store_(store) {}

SettingsSystem* SettingsSystem::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().System<SettingsSystem>() : nullptr;
}

int SettingsSystem::volume(AudioSystem::Slider slider) const {
  if (const AudioSystem* audio = AudioSystem::Find()) return audio->volume(slider);
  // The stored number is clamped on reading too, so a stored 140 comes back as 100.
  return std::clamp(
      store_.GetInt(AudioSystem::SettingsKey(slider), AudioSystem::DefaultPercent(slider)), 0, 100);
}

void SettingsSystem::SetVolume(AudioSystem::Slider slider, int percent) {
  const int clamped = std::clamp(percent, 0, 100);
  // The audio system may keep its sliders in a store of its own, or in none.
  if (AudioSystem* audio = AudioSystem::Find()) audio->SetVolume(slider, clamped);
  store_.SetInt(AudioSystem::SettingsKey(slider), clamped);
  store_.Save();
}

void SettingsSystem::SetReduceMotion(bool on) {
  store_.SetInt(kReduceMotionKey, on ? 1 : 0);
  store_.Save();
}

int SettingsSystem::RenderScale(const PrefsStore& store) {
  // Clamped on reading as well as on writing: a stored 20 reads as 50 and a stored 300 as 100.
  return std::clamp(store.GetInt(kRenderScaleKey, kFullRenderScale), kMinRenderScale,
                    kFullRenderScale);
}

void SettingsSystem::SetRenderScale(int percent) {
  store_.SetInt(kRenderScaleKey, std::clamp(percent, kMinRenderScale, kFullRenderScale));
  store_.Save();
}

void SettingsSystem::SetHandling(const Handling& handling) {
  // Starts from the bindings in effect, because Apply writes the whole set and would otherwise
  // lose the controls.
  InputBindings b = bindings();
  b.handling = handling;
  Apply(b);
}

InputBindings SettingsSystem::bindings() const {
  if (const InputSystem* input = InputSystem::Find()) return input->bindings();
  return InputBindings::FromSettings(store_);
}

void SettingsSystem::ResetBindings() {
  // A conflict left standing could still be confirmed later and would then change the fresh
  // defaults.
  rebinding_.reset();
  conflict_.reset();
  // Only the sources are replaced below, so the player's handling survives the reset.
  InputBindings reset = bindings();
  const InputBindings defaults = InputBindings::Defaults();
  for (int i = 0; i < kActions; ++i) {
    const auto action = static_cast<InputAction>(i);
    reset.Set(action, defaults.sources(action));
  }
  Apply(reset);
  Log("settings: the controls are back to their defaults");
}

void SettingsSystem::BeginRebind(InputAction action) {
  conflict_.reset();
  rebinding_ = action;
  // BeforeUpdate listens only once the frame count has passed this: a rebind begun in frame 100
  // hears presses from frame 101 on.
  rebindFrame_ = Time::frameCount();
}

void SettingsSystem::BeforeUpdate() {
  if (!rebinding_ || Time::frameCount() <= rebindFrame_) return;
  const InputSystem* input = InputSystem::Find();
  if (!input) return;
  const std::vector<InputSource> pressed = input->SourcesDown();
  if (pressed.empty()) return;
  // Copied and cleared before the outcome is known, so one press ends the listening whichever way
  // it goes.
  const InputAction action = *rebinding_;
  rebinding_.reset();
  // Escape cancels wherever it stands in the list, even when another control went down in the same
  // frame.
  if (std::any_of(pressed.begin(), pressed.end(), Reserved)) {
    Log("settings: rebinding " + Describe(action) + " cancelled");
    return;
  }
  const InputSource& control = pressed.front();
  const InputBindings now = bindings();
  for (int i = 0; i < kActions; ++i) {
    const auto other = static_cast<InputAction>(i);
    const std::vector<InputSource>& theirs = now.sources(other);
    // Pressing a control the action already has is no conflict and goes on to Rebind.
    if (other == action || std::find(theirs.begin(), theirs.end(), control) == theirs.end())
      continue;
    // Asked first: the player may not want to leave the other action without it.
    conflict_ = Conflict{action, control, other};
    Log("settings: " + InputBindings::Format({control}) + " does " + Describe(other) +
        "; waiting to hear whether " + Describe(action) + " takes it");
    return;
  }
  Rebind(action, control);
}

void SettingsSystem::ConfirmRebind() {
  if (!conflict_) return;
  // Copied first, since the reset destroys the stored conflict.
  const Conflict c = *conflict_;
  conflict_.reset();
  Rebind(c.action, c.pressed);
}

void SettingsSystem::Rebind(InputAction action, const InputSource& pressed) {
  InputBindings next = bindings();
  // Kept in place: the first control of the same kind gives way to the new one.
  std::vector<InputSource> mine;
  bool placed = false;
  // With escape, P and O bound, pressing K gives escape and K: P is replaced where it stood, O is
  // dropped as a further key, and escape is kept because it is reserved. Controls of other kinds
  // stay as they are.
  for (const InputSource& s : next.sources(action)) {
    if (s.kind != pressed.kind || Reserved(s)) {
      mine.push_back(s);
    } else if (!placed) {
      mine.push_back(pressed);
      placed = true;
    }
  }
  // There was nothing of this kind to replace, so a new key goes to the front and anything else to
  // the end.
  if (!placed) {
    if (pressed.kind == InputSource::Kind::Key)
      mine.insert(mine.begin(), pressed);
    else
      mine.push_back(pressed);
  }
  for (int i = 0; i < kActions; ++i) {
    const auto other = static_cast<InputAction>(i);
    if (other == action) continue;
    // A copy, as the control is erased from it; only actions that really had the control are set
    // again.
    std::vector<InputSource> theirs = next.sources(other);
    if (std::erase(theirs, pressed) > 0) {
      Log("settings: " + InputBindings::Format({pressed}) + " no longer does " + Describe(other));
      next.Set(other, std::move(theirs));
    }
  }
  next.Set(action, std::move(mine));
  Apply(next);
  Log("settings: " + Describe(action) + " is now " + InputBindings::Format(next.sources(action)));
}

void SettingsSystem::Apply(const InputBindings& bindings) {
  if (InputSystem* input = InputSystem::Find()) input->SetBindings(bindings);
  // All actions are written, changed or not, and a single Save follows once the handling is in the
  // store as well.
  for (int i = 0; i < kActions; ++i) {
    const auto action = static_cast<InputAction>(i);
    store_.SetString(InputBindings::SettingsKey(action),
                     InputBindings::Format(bindings.sources(action)));
  }
  bindings.WriteHandling(store_);
  store_.Save();
}

}  // namespace sky

/*
 * Puts plain functions in front of the settings system and the window control for game code. No
 * state is kept here: the system is looked up on each call that needs it, and without it getters
 * fall back to a default or an empty value while setters do nothing. Actions cross this boundary
 * as text ids, made by IdOf and turned back by ActionOf. A rebind starts with BeginRebind, can be
 * followed through rebinding() and rebindConflict(), and is settled by ConfirmRebind or
 * CancelRebind.
 */
#include "platform/settings.h"

#include <algorithm>
#include <optional>

#include "engine/settings/display_control.h"
#include "engine/settings/settings_system.h"

namespace sky::Settings {
namespace {

using Slider = AudioSystem::Slider;
// The loops below cast 0 to kActions - 1 to InputAction, so the enumerators must run from 0
// without gaps, with kCount last.
constexpr int kActions = static_cast<int>(InputAction::kCount);
constexpr std::string_view kKeyPrefix = "input.";

int Volume(Slider slider) {
  const SettingsSystem* s = SettingsSystem::Find();
  return s ? s->volume(slider) : AudioSystem::DefaultPercent(slider);
}

void SetVolume(Slider slider, int percent) {
  if (SettingsSystem* s = SettingsSystem::Find()) s->SetVolume(slider, percent);
}

// Null both without a settings system and when the system has no display installed, so callers
// need a single test.
DisplayControl* Display() {
  const SettingsSystem* s = SettingsSystem::Find();
  return s ? s->display() : nullptr;
}

// "gun" for the action kept under "input.gun".
std::string IdOf(InputAction action) {
  std::string_view key = InputBindings::SettingsKey(action);
  // A key without the prefix is used whole as the id.
  if (key.starts_with(kKeyPrefix)) key.remove_prefix(kKeyPrefix.size());
  return std::string(key);
}

// Searches by calling IdOf on each action, so the two cannot drift apart; an unknown id gives
// null.
std::optional<InputAction> ActionOf(std::string_view id) {
  for (int i = 0; i < kActions; ++i)
    if (IdOf(static_cast<InputAction>(i)) == id) return static_cast<InputAction>(i);
  return std::nullopt;
}

}  // namespace

int masterVolume() {
  return Volume(Slider::Master);
}
void SetMasterVolume(int percent) {
  SetVolume(Slider::Master, percent);
}
int effectsVolume() {
  return Volume(Slider::Effects);
}
void SetEffectsVolume(int percent) {
  SetVolume(Slider::Effects, percent);
}
int musicVolume() {
  return Volume(Slider::Music);
}
void SetMusicVolume(int percent) {
  SetVolume(Slider::Music, percent);
}

bool displayAvailable() {
  return Display() != nullptr;
}

bool fullscreen() {
  const DisplayControl* d = Display();
  return d && d->fullscreen();
}

void SetFullscreen(bool on) {
  if (DisplayControl* d = Display()) d->SetFullscreen(on);
}

std::vector<Resolution> resolutions() {
  const DisplayControl* d = Display();
  return d ? d->resolutions() : std::vector<Resolution>{};
}

Resolution resolution() {
  const DisplayControl* d = Display();
  return d ? d->resolution() : Resolution{};
}

void SetResolution(Resolution size) {
  if (DisplayControl* d = Display()) d->SetResolution(size);
}

bool vsync() {
  const DisplayControl* d = Display();
  return d && d->vsync();
}

void SetVsync(bool on) {
  if (DisplayControl* d = Display()) d->SetVsync(on);
}

int frameCap() {
  const DisplayControl* d = Display();
  return d ? d->frameCap() : 0;
}

void SetFrameCap(int fps) {
  DisplayControl* d = Display();
  if (!d) return;
  // Only the listed caps get through; any other number is ignored, not rounded to the nearest.
  for (int cap : kFrameCaps)
    if (cap == fps) d->SetFrameCap(fps);
}

HandlingOptions handling() {
  const SettingsSystem* s = SettingsSystem::Find();
  const Handling h = s ? s->bindings().handling : Handling{};
  // Filled by position, here and in SetHandling, so the order must follow the fields of both
  // structs.
  return {h.tiltPercent, h.stickPercent, h.invertNose, h.mouseTilts};
}

// Replaces all four values at once: to change one, start from what handling() returns. Percentages
// outside the limits are moved to the nearest limit.
void SetHandling(const HandlingOptions& o) {
  SettingsSystem* s = SettingsSystem::Find();
  if (!s) return;
  auto percent = [](int p) { return std::clamp(p, Handling::kMinPercent, Handling::kMaxPercent); };
  s->SetHandling({percent(o.tiltPercent), percent(o.stickPercent), o.invertNose, o.mouseTilts});
}

bool reduceMotion() {
  const SettingsSystem* s = SettingsSystem::Find();
  return s && s->reduceMotion();
}

void SetReduceMotion(bool on) {
  if (SettingsSystem* s = SettingsSystem::Find()) s->SetReduceMotion(on);
}

int renderScale() {
  const SettingsSystem* s = SettingsSystem::Find();
  return s ? s->renderScale() : SettingsSystem::kFullRenderScale;
}

void SetRenderScale(int percent) {
  if (SettingsSystem* s = SettingsSystem::Find()) s->SetRenderScale(percent);
}

// Listed in the order of the enumeration; without a settings system the default bindings are
// shown, so the list has the same actions either way.
std::vector<ControlAction> actions() {
  const SettingsSystem* s = SettingsSystem::Find();
  const InputBindings bindings = s ? s->bindings() : InputBindings::Defaults();
  std::vector<ControlAction> out;
  for (int i = 0; i < kActions; ++i) {
    const auto action = static_cast<InputAction>(i);
    out.push_back({IdOf(action), std::string(InputBindings::Title(action)),
                   InputBindings::Format(bindings.sources(action))});
  }
  return out;
}

std::string ShownBinding(std::string_view binding) {
  return InputBindings::Shown(binding);
}

bool BeginRebind(std::string_view action) {
  SettingsSystem* s = SettingsSystem::Find();
  const std::optional<InputAction> which = ActionOf(action);
  // False means nothing was started: there is no settings system or the id names no action.
  if (!s || !which) return false;
  s->BeginRebind(*which);
  return true;
}

bool rebinding() {
  const SettingsSystem* s = SettingsSystem::Find();
  return s && s->rebinding();
}

std::string rebindingAction() {
  const SettingsSystem* s = SettingsSystem::Find();
  // The test guards the dereference; an empty string means no rebind is under way.
  return s && s->rebinding() ? IdOf(*s->rebinding()) : std::string();
}

void CancelRebind() {
  if (SettingsSystem* s = SettingsSystem::Find()) s->CancelRebind();
}

void ResetBindings() {
  if (SettingsSystem* s = SettingsSystem::Find()) s->ResetBindings();
}

std::optional<RebindConflict> rebindConflict() {
  const SettingsSystem* s = SettingsSystem::Find();
  if (!s || !s->conflict()) return std::nullopt;
  const SettingsSystem::Conflict& c = *s->conflict();
  // Copies the titles into strings of its own. Format takes a list of sources, hence the braces
  // around the single pressed one.
  return RebindConflict{IdOf(c.action), std::string(InputBindings::Title(c.action)),
                        InputBindings::Format({c.pressed}), std::string(InputBindings::Title(c.holder))};
}

void ConfirmRebind() {
  if (SettingsSystem* s = SettingsSystem::Find()) s->ConfirmRebind();
}

}  // namespace sky::Settings

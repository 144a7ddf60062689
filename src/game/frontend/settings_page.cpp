/*
 * Turns button presses into changes of the shared Settings and writes those settings back into the
 * page's labels, so the page keeps no copy of a value. Presses come in through SettingsFunc and
 * the rows' "Change" buttons through ChangeControl, while Update repaints the page each frame it
 * is showing. A rebind spans several frames: ChangeControl begins it in Settings and notes the
 * action in waiting_, and Update takes it as over once Settings no longer names that action.
 * Whatever ends a rebind from this page clears waiting_ as well, or the next Update would take it
 * for a rebind that has just ended and swallow a back press.
 */
#include "game/frontend/settings_page.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/settings.h"

namespace sky {
namespace {

// A volume row: its buttons' ids start with the name; its value and bar are fields of the page.
struct VolumeRow {
  const char* name;
  int (*get)();
  void (*set)(int);
  // Pointers to members, so one constant table serves whichever page applies them with this->*.
  Ref<Text> SettingsPage::*value;
  Ref<Image> SettingsPage::*bar;
};
constexpr VolumeRow kVolumes[] = {
    {"Master", Settings::masterVolume, Settings::SetMasterVolume, &SettingsPage::MasterValue,
     &SettingsPage::MasterBar},
    {"Effects", Settings::effectsVolume, Settings::SetEffectsVolume, &SettingsPage::EffectsValue,
     &SettingsPage::EffectsBar},
    {"Music", Settings::musicVolume, Settings::SetMusicVolume, &SettingsPage::MusicValue,
     &SettingsPage::MusicBar},
};

void SetInteractable(const Ref<Button>& button, bool on) {
  if (button) button->interactable = on;
}

std::string ShowSize(Resolution r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height);
}

// The size `step` places away in the list (smallest first); from a size not in the list, the
// nearest bigger or smaller one.
std::optional<Resolution> NextSize(int step) {
  // Gives nothing at either end of the list, which Refresh uses to switch off the matching arrow
  // button.
  const std::vector<Resolution> sizes = Settings::resolutions();
  const Resolution current = Settings::resolution();
  // Widened to 64 bits before multiplying, so the product cannot overflow an int.
  const auto area = [](Resolution r) { return int64_t{r.width} * r.height; };
  const auto exact = std::find(sizes.begin(), sizes.end(), current);
  if (exact != sizes.end()) {
    // Signed on purpose: a step of -1 from the first entry gives -1, which the range check catches
    // before the cast to size_t.
    const auto i = (exact - sizes.begin()) + step;
    if (i < 0 || i >= static_cast<std::ptrdiff_t>(sizes.size())) return std::nullopt;
    return sizes[static_cast<size_t>(i)];
  }
  // Off the list only the sign of the step counts, and sizes compare by area: 1300 x 700 (910,000
  // pixels) steps up to 1280 x 720 (921,600) although that is narrower.
  if (step > 0) {
    for (Resolution r : sizes)
      if (area(r) > area(current)) return r;
  } else {
    // Walks from the biggest down, so the first smaller area found is the nearest one.
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
      if (area(*it) < area(current)) return *it;
  }
  return std::nullopt;
}

// Volumes move to the next multiple of the step, so a value edited by hand comes back in line.
int Stepped(int percent, int direction) {
  const int step = SettingsPage::kVolumeStep;
  // Integer division does the rounding: 85 goes up to (8 + 1) * 10 = 90 and down to (94 / 10 - 1)
  // * 10 = 80, while 80 goes to 90 or 70. Nothing is clamped here: 100 up gives 110 and 0 down
  // gives -10, so the range is left to the setter.
  return direction > 0 ? (percent / step + 1) * step : ((percent + step - 1) / step - 1) * step;
}

}  // namespace

// A missing row is only a warning; Refresh skips it and the rest of the page works.
void SettingsPage::Start() {
  for (const ControlAction& a : Settings::actions())
    if (!Controls || !Controls->transform().Find(a.id))
      LogWarning("SettingsPage: no row for the control \"" + a.id + "\"");
  Refresh();
}

void SettingsPage::Update() {
  // A hidden page must not reach TakeBack, or it would use up the back key meant for the menu
  // underneath.
  if (!Page || !Page->activeInHierarchy()) return;
  // Back on the question of a taken control keeps it where it is.
  if (Settings::rebindConflict() && Input::TakeBack()) Settings::CancelRebind();
  // The key that ended a rebind (Escape among them) does nothing else on this page.
  bool rebindEnded = false;
  // The rebind ends inside Settings, so its end is noticed only by comparing the action noted here
  // with the one still being rebound. While they agree the back key is not taken for closing the
  // page.
  if (!waiting_.empty() && Settings::rebindingAction() != waiting_) {
    waiting_.clear();
    rebindEnded = true;
  }
  if (rebindEnded) {
    // Escape cancelling a rebind goes no further back.
    Input::TakeBack();
  } else if (waiting_.empty() && Input::TakeBack()) {
    // Close hides the page, so there is nothing left to repaint this frame.
    Close();
    return;
  }
  Refresh();
}

// Without this a rebind would go on waiting for a key after its page is gone. The comparison
// leaves alone a rebind that is not the one this page began.
void SettingsPage::OnDisable() {
  if (!waiting_.empty() && Settings::rebindingAction() == waiting_) Settings::CancelRebind();
  waiting_.clear();
}

void SettingsPage::SettingsFunc(std::string id) {
  for (const VolumeRow& v : kVolumes) {
    // The whole id is compared, so anything but an exact "MasterUp" or the like falls through to
    // the table below.
    if (id == std::string(v.name) + "Down" || id == std::string(v.name) + "Up") {
      v.set(Stepped(v.get(), id.ends_with("Up") ? 1 : -1));
      Refresh();
      return;
    }
  }
  // What the page's other buttons do; all but "Close" show the settings as they are after it.
  struct PageButton {
    std::string_view id;
    void (SettingsPage::*press)();
    // False for "Close", since the page is hidden by then.
    bool refresh;
  };
  static constexpr PageButton kButtons[] = {
      {"Open", &SettingsPage::Open, true},
      {"Close", &SettingsPage::Close, false},
      {"Fullscreen", &SettingsPage::ToggleFullscreen, true},
      {"ResolutionLeft", &SettingsPage::SmallerResolution, true},
      {"ResolutionRight", &SettingsPage::LargerResolution, true},
      {"Vsync", &SettingsPage::ToggleVsync, true},
      {"FrameCap", &SettingsPage::NextFrameCap, true},
      {"RenderScale", &SettingsPage::NextRenderScale, true},
      {"ReduceMotion", &SettingsPage::ToggleReduceMotion, true},
      {"InvertNose", &SettingsPage::ToggleInvertNose, true},
      {"MouseSteer", &SettingsPage::ToggleMouseSteer, true},
      {"ResetControls", &SettingsPage::ResetControls, true},
      {"TakeControl", &SettingsPage::TakeControl, true},
      {"KeepControl", &SettingsPage::KeepControl, true},
  };
  // The ids are the strings the scene's buttons send; an unknown one is logged and changes
  // nothing.
  const PageButton* button = FindButton(kButtons, id);
  if (!button) {
    LogError("SettingsPage: there is no button \"" + id + "\"");
    return;
  }
  (this->*button->press)();
  if (button->refresh) Refresh();
}

void SettingsPage::ChangeControl(std::string action) {
  if (!Settings::BeginRebind(action)) {
    LogError("SettingsPage: there is no control \"" + action + "\"");
    return;
  }
  // Noted only once the rebind has begun; after a refusal, Update would otherwise see a rebind
  // that had ended.
  waiting_ = action;
  Refresh();
}

void SettingsPage::Open() {
  SetActive(Page, true);
}

void SettingsPage::ToggleFullscreen() {
  Settings::SetFullscreen(!Settings::fullscreen());
}

void SettingsPage::SmallerResolution() {
  StepResolution(-1);
}

void SettingsPage::LargerResolution() {
  StepResolution(+1);
}

void SettingsPage::StepResolution(int step) {
  if (const std::optional<Resolution> next = NextSize(step)) Settings::SetResolution(*next);
}

void SettingsPage::ToggleVsync() {
  // The setting is read again after the change because the display may refuse it. Switching sync
  // off makes wanted false, which also clears an earlier refusal from the hint.
  const bool wanted = !Settings::vsync();
  Settings::SetVsync(wanted);
  // Asked for and still off: say so, or the button seems to do nothing.
  vsyncRefused_ = wanted && !Settings::vsync();
}

void SettingsPage::NextFrameCap() {
  // Until the player picks one the game's own target of 60 holds.
  const int now = Settings::frameCap() > 0 ? Settings::frameCap() : 60;
  // A cap that is not in the list and the last cap both lead to the first one. The end test comes
  // before at + 1, so the pointer never moves past the end.
  const auto* at = std::find(std::begin(Settings::kFrameCaps), std::end(Settings::kFrameCaps), now);
  const auto* next =
      at == std::end(Settings::kFrameCaps) || at + 1 == std::end(Settings::kFrameCaps)
          ? std::begin(Settings::kFrameCaps)
          : at + 1;
  Settings::SetFrameCap(*next);
}

void SettingsPage::NextRenderScale() {
  // Full, then lower for a slower machine, then full again.
  static constexpr int kScales[] = {100, 75, 50};
  const int now = Settings::renderScale();
  // The scales run downwards, so this finds the first one not above the current value: 80 matches
  // 75 and moves on to 50. From 50, or from anything lower, it goes round to 100.
  const auto* at = std::find_if(std::begin(kScales), std::end(kScales),
                                [&](int scale) { return scale <= now; });
  const auto* next = at == std::end(kScales) || at + 1 == std::end(kScales) ? std::begin(kScales)
                                                                             : at + 1;
  Settings::SetRenderScale(*next);
}

void SettingsPage::ToggleReduceMotion() {
  Settings::SetReduceMotion(!Settings::reduceMotion());
}

void SettingsPage::ToggleInvertNose() {
  // The options are copied, changed and set as a whole, so the other handling choices stay as they
  // were.
  Settings::HandlingOptions h = Settings::handling();
  h.invertNose = !h.invertNose;
  Settings::SetHandling(h);
}

void SettingsPage::ToggleMouseSteer() {
  Settings::HandlingOptions h = Settings::handling();
  h.mouseTilts = !h.mouseTilts;
  Settings::SetHandling(h);
}

void SettingsPage::ResetControls() {
  // With waiting_ empty the following Refresh shows the row's binding again instead of the waiting
  // text.
  waiting_.clear();
  Settings::ResetBindings();
}

void SettingsPage::TakeControl() {
  // Without an open question the button does nothing, so a stray press cannot confirm or end a
  // rebind still waiting for its key.
  if (!Settings::rebindConflict()) return;
  Settings::ConfirmRebind();
  waiting_.clear();
}

void SettingsPage::KeepControl() {
  if (!Settings::rebindConflict()) return;
  Settings::CancelRebind();
  waiting_.clear();
}

void SettingsPage::Close() {
  // The rebind is cancelled and waiting_ emptied before the page is hidden, so an OnDisable that
  // hiding may set off finds nothing left to cancel.
  if (!waiting_.empty()) Settings::CancelRebind();
  waiting_.clear();
  SetActive(Page, false);
}

// Reads everything afresh from Settings, so it may be called at any time and as often as needed.
// Only waiting_ and vsyncRefused_ come from the page itself.
void SettingsPage::Refresh() {
  for (const VolumeRow& v : kVolumes) {
    const int percent = v.get();
    SetText(this->*v.value, std::to_string(percent) + "%");
    // The bar takes a fraction: 80 percent fills 0.8 of it.
    if (const Ref<Image>& bar = this->*v.bar) bar->SetFillAmount(static_cast<float>(percent) / 100);
  }

  const bool display = Settings::displayAvailable();
  SetText(FullscreenValue, !display ? unavailableText : Settings::fullscreen() ? "ON" : "OFF");
  SetText(ResolutionValue, display ? ShowSize(Settings::resolution()) : unavailableText);
  SetInteractable(FullscreenToggle, display);
  // display is tested first, so without a window the list of sizes is not searched.
  SetInteractable(ResolutionLeft, display && NextSize(-1));
  SetInteractable(ResolutionRight, display && NextSize(+1));
  SetText(VsyncValue,
       !display ? unavailableText : Settings::vsync() ? "VSYNC ON" : "VSYNC OFF");
  // The same fallback of 60 as in NextFrameCap, so the label shows the value the next press starts
  // from.
  const int cap = Settings::frameCap() > 0 ? Settings::frameCap() : 60;
  SetText(FrameCapValue, display ? std::to_string(cap) + " FPS" : unavailableText);
  SetInteractable(VsyncToggle, display);
  SetInteractable(FrameCapStep, display);
  const int scale = Settings::renderScale();
  SetText(RenderScaleValue, scale >= 100 ? "FULL" : std::to_string(scale) + "%");
  SetText(ReduceMotionValue, Settings::reduceMotion() ? "ON" : "OFF");
  const Settings::HandlingOptions handling = Settings::handling();
  SetText(InvertNoseValue, handling.invertNose ? "ON" : "OFF");
  SetText(MouseSteerValue, handling.mouseTilts ? "TILTS" : "JOYSTICK");

  std::string waitingFor;
  for (const ControlAction& a : Settings::actions()) {
    const bool waiting = a.id == waiting_;
    // Noted before the row is looked up, so the hint still names the action when its row is
    // missing.
    if (waiting) waitingFor = a.label;
    SceneObject* row = Controls ? Controls->transform().Find(a.id) : nullptr;
    if (!row) continue;
    if (SceneObject* label = row->transform().Find("Label"))
      if (Text* t = label->GetComponent<Text>()) t->text = a.label;
    if (SceneObject* binding = row->transform().Find("Binding"))
      if (Text* t = binding->GetComponent<Text>())
        t->text = waiting ? waitingText : Settings::ShownBinding(a.binding);
  }
  // The hint has an order of precedence: an open question first, then the key being waited for,
  // then a refused vertical sync, then the plain text.
  const std::optional<Settings::RebindConflict> conflict = Settings::rebindConflict();
  SetActive(ConflictPrompt, conflict.has_value());
  if (conflict) {
    const std::string control = Settings::ShownBinding(conflict->control);
    SetText(ConflictText, control + " does " + conflict->holder + ". Take it for " +
                              conflict->label + "? " + conflict->holder + " loses it.");
    SetText(Hint, control + " is taken: TAKE IT or KEEP (Esc keeps it).");
  } else {
    SetText(Hint, !waitingFor.empty()
                      ? "Press a key or gamepad button for " + waitingFor + " (Esc cancels)."
                  : vsyncRefused_ ? "This display cannot sync frames to the screen; the frame rate "
                                    "cap still holds."
                                  : hintText);
  }
}

// Scene files refer to these strings, so a renamed member must keep its string or the scenes must
// change with it. The private run state is left out.
void SettingsPage::Describe(TypeInfo<SettingsPage>& t) {
  t.Field("Page", &SettingsPage::Page)
      .Field("MasterValue", &SettingsPage::MasterValue)
      .Field("EffectsValue", &SettingsPage::EffectsValue)
      .Field("MusicValue", &SettingsPage::MusicValue)
      .Field("MasterBar", &SettingsPage::MasterBar)
      .Field("EffectsBar", &SettingsPage::EffectsBar)
      .Field("MusicBar", &SettingsPage::MusicBar)
      .Field("FullscreenValue", &SettingsPage::FullscreenValue)
      .Field("ResolutionValue", &SettingsPage::ResolutionValue)
      .Field("FullscreenToggle", &SettingsPage::FullscreenToggle)
      .Field("VsyncValue", &SettingsPage::VsyncValue)
      .Field("FrameCapValue", &SettingsPage::FrameCapValue)
      .Field("VsyncToggle", &SettingsPage::VsyncToggle)
      .Field("FrameCapStep", &SettingsPage::FrameCapStep)
      .Field("RenderScaleValue", &SettingsPage::RenderScaleValue)
      .Field("ReduceMotionValue", &SettingsPage::ReduceMotionValue)
      .Field("InvertNoseValue", &SettingsPage::InvertNoseValue)
      .Field("MouseSteerValue", &SettingsPage::MouseSteerValue)
      .Field("ResolutionLeft", &SettingsPage::ResolutionLeft)
      .Field("ResolutionRight", &SettingsPage::ResolutionRight)
      .Field("Controls", &SettingsPage::Controls)
      .Field("Hint", &SettingsPage::Hint)
      .Field("ConflictPrompt", &SettingsPage::ConflictPrompt)
      .Field("ConflictText", &SettingsPage::ConflictText)
      .Field("waitingText", &SettingsPage::waitingText)
      .Field("unavailableText", &SettingsPage::unavailableText)
      .Field("hintText", &SettingsPage::hintText)
      .Method("SettingsFunc", &SettingsPage::SettingsFunc)
      .Method("ChangeControl", &SettingsPage::ChangeControl);
}

}  // namespace sky

#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The settings page of the main menu: the volumes (master, effects, music) in steps of ten with
// their value and bar, full screen and the window size, vertical sync and the frame cap, the 3D
// view's resolution (all of the window's, three quarters or half of it, for slow machines), reduce
// motion, the nose keys swapped and
// what the mouse does in flight, and one row per control action showing
// its binding with a "Change" button that waits for the next key or gamepad button. Every
// change is applied and saved at once; the labels follow the settings every frame, so a change
// made elsewhere (F11) shows too. Without a window the display rows read as unavailable and
// their buttons do nothing. The back key closes the page, unless it just cancelled a rebind.
class SettingsPage : public Behaviour {
  SKY_COMPONENT(SettingsPage)
 public:
  static constexpr int kVolumeStep = 10;

  Ref<SceneObject> Page;  // shown while the page is open
  Ref<Text> MasterValue;  // "80%"
  Ref<Text> EffectsValue;
  Ref<Text> MusicValue;
  Ref<Image> MasterBar;  // filled to the volume
  Ref<Image> EffectsBar;
  Ref<Image> MusicBar;
  Ref<Text> FullscreenValue;  // "ON", "OFF", or the unavailable text
  Ref<Text> ResolutionValue;  // "1280 x 720", or the unavailable text
  Ref<Button> FullscreenToggle;
  Ref<Text> VsyncValue;     // "VSYNC ON", "VSYNC OFF", or the unavailable text
  Ref<Text> FrameCapValue;  // "60 FPS"
  Ref<Button> VsyncToggle;
  Ref<Button> FrameCapStep;
  Ref<Text> RenderScaleValue;   // "FULL", "75%", "50%"
  Ref<Text> ReduceMotionValue;  // "ON", "OFF"
  Ref<Text> InvertNoseValue;    // "ON", "OFF"
  Ref<Text> MouseSteerValue;    // "JOYSTICK", "TILTS"
  Ref<Button> ResolutionLeft;   // a smaller window; not pressable at the smallest
  Ref<Button> ResolutionRight;
  // One child per action, named by its id ("gun"), holding a "Label" and a "Binding" text and a
  // "Change" button.
  Ref<SceneObject> Controls;
  Ref<Text> Hint;  // what the page expects of the player
  // Shown while a control pressed for a rebind belongs to another action: its question, and the
  // buttons "TakeControl" (the default) and "KeepControl"; Escape keeps it too.
  Ref<SceneObject> ConflictPrompt;
  Ref<Text> ConflictText;
  std::string waitingText = "Press a key...";
  std::string unavailableText = "Not available";
  std::string hintText = "Changes are saved at once.";

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // The page's buttons: "Open", "Close", "MasterDown", "MasterUp", "EffectsDown", "EffectsUp",
  // "MusicDown", "MusicUp", "Fullscreen", "ResolutionLeft", "ResolutionRight", "Vsync",
  // "FrameCap" (the next cap, round again after the last), "RenderScale" (the next
  // 3D resolution, the same way), "ReduceMotion", "InvertNose",
  // "MouseSteer", "ResetControls", "TakeControl", "KeepControl".
  void SettingsFunc(std::string id);
  // A row's "Change" button: waits for a control for the action of that id.
  void ChangeControl(std::string action);

  // Puts the settings into the labels.
  void Refresh();

 private:
  void Open();
  void Close();
  void ToggleFullscreen();
  void SmallerResolution();
  void LargerResolution();
  void StepResolution(int step);
  void ToggleVsync();
  void NextFrameCap();
  void NextRenderScale();
  void ToggleReduceMotion();
  void ToggleInvertNose();
  void ToggleMouseSteer();
  void ResetControls();
  void TakeControl();
  void KeepControl();

  std::string waiting_;  // the action this page waits for a control for
  bool vsyncRefused_ = false;  // vertical sync was asked for and the display could not give it
};

}  // namespace sky

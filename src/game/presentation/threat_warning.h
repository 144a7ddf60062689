#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The dangers to the gunship, on the mission screen: while an enemy guided missile chases it an
// alarm sounds, "MISSILE" blinks over the crosshair and an arrow round the crosshair points to
// the nearest one; each hit taken shows a red arrow toward where the shot came from for a
// moment; and the health bar blinks red when little health is left. Reduce motion in the
// settings holds the blinking steady.
class ThreatWarning : public Behaviour {
  SKY_COMPONENT(ThreatWarning)
 public:
  float lowHealth = 0.3f;     // share of full health below which the bar blinks
  float hitArrowTime = 1.2f;  // seconds a hit's arrow stays
  float ringRadius = 110;     // of the arrows round the crosshair, pixels at 720 lines
  float arrowSize = 34;
  float blinkRate = 3;  // blinks per second
  Color alarmColor{1, 0.2f, 0.15f, 1};
  Color hitColor{1, 0.15f, 0.1f, 0.9f};
  Color lowHealthColor{0.95f, 0.15f, 0.12f, 1};
  Texture arrow;            // "marker_arrow"
  AudioClip alarm;          // loops while a missile chases
  Ref<AudioSource> audio;   // plays the alarm; its own object's when empty
  Ref<Image> healthBar;     // the fill of the gunship's health bar
  Ref<SceneObject> player;  // "Player" when empty
  bool alarmOn = false;

  // The enemy guided missiles chasing `target` now.
  static std::vector<SceneObject*> SeekingMissiles(const SceneObject& target);
  // Clockwise degrees from screen-up of the way to a world point, as seen by the camera.
  static float ScreenBearing(Vec3 screenPoint, Vec2 screen);

  // Where "MISSILE" is written while the alarm is on (GUI pixels, y down); empty otherwise.
  Rect AlarmLabel(Vec2 screen) const;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDisable() override;

 private:
  // The arrow in the crosshair's ring pointing along `bearing`.
  void DrawRingArrow(float bearing, Color color, float scale) const;

  Color barColor_;
  bool barBlinking_ = false;
  Vec3 nearestMissile_;
};

}  // namespace sky

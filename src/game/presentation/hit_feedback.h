#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sky {

// What the player sees and hears when the gunship's fire tells: a cross round the crosshair and
// a tick of sound for every hit landed, and a notice of each kill with its reward under the
// crosshair. It reads the mission's counters, so every weapon and every kind of unit counts.
class HitFeedback : public Behaviour {
  SKY_COMPONENT(HitFeedback)
 public:
  float markerTime = 0.3f;  // seconds a hit marker stays
  float markerSize = 64;    // pixels at 720 lines, reaching past the crosshair
  float noticeTime = 2.5f;  // seconds a kill notice stays
  Color markerColor{1, 0.9f, 0.35f, 1};
  Color killColor{1, 0.3f, 0.2f, 1};
  Color noticeColor{1, 0.85f, 0.3f, 1};
  Texture marker;  // "hit_marker"
  AudioClip hitSound;
  Ref<AudioSource> audio;  // where the tick plays; its own object's when empty

  // "DRONE DOWN  +50" for a unit of that name.
  static std::string Notice(const std::string& unit, int reward);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  size_t hitsHeard_ = 0;  // hits of the mission's counters already ticked
};

}  // namespace sky

#pragma once

#include <vector>

#include "game/presentation/threat_warning.h"
#include "platform/assets.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Where the enemies are, on the mission screen: a small bracket round each enemy in view and,
// for one out of view, an arrow at the edge of the screen pointing toward it, coloured by its
// kind (aircraft red, ships and ground units amber), with its distance beside it.
class OffscreenMarkers : public Behaviour {
  SKY_COMPONENT(OffscreenMarkers)
 public:
  float range = 2000;  // enemies farther away than this are left to the radar
  float margin = 34;   // of the arrows from the screen's edge, pixels at 720 lines
  float arrowSize = 30;
  float bracketSize = 26;
  Color airColor{1, 0.3f, 0.2f, 0.95f};
  Color groundColor{1, 0.78f, 0.2f, 0.95f};
  Texture arrow;            // "marker_arrow": points up
  Texture bracket;          // "lock_bracket"
  Ref<SceneObject> player;  // distances are measured from it; "Player" when empty
  // The part of the screen the HUD's panels leave free: the arrows keep inside it, clear of the
  // radar, the buttons and the weapon lines. The whole screen (less `margin`) when empty.
  Ref<RectTransform> area;
  // The missile alarm, whose word no distance is written over; the scene's when empty.
  Ref<ThreatWarning> threats;

  // Where a marker goes for a point the camera sees at `screenPoint` (pixels from the
  // bottom-left, z its distance in front of the camera, negative behind) on a screen of
  // `screen` pixels, keeping `margin` pixels from the edges. GUI pixels, y down; the angle turns
  // the arrow clockwise from pointing up.
  struct Placement {
    bool onScreen = false;
    Vec2 position;
    float angle = 0;
  };
  static Placement Place(Vec3 screenPoint, Vec2 screen, float margin);
  // The same, with the arrows on the edge of `arrows` (screen pixels from the bottom-left)
  // instead of the screen's: where the line from the screen's middle toward the enemy leaves it.
  static Placement Place(Vec3 screenPoint, Vec2 screen, float margin, Rect arrows);

  // Which distance figures are drawn (GUI rectangles, with each enemy's distance): the nearest
  // first, each one only where it lies over none drawn before it, so that enemies in nearly the
  // same direction do not write their figures over each other.
  // None is drawn over `kept` either: what the HUD writes there (the missile alarm) matters more.
  static std::vector<bool> LabelsDrawn(const std::vector<Rect>& labels,
                                       const std::vector<int>& metres,
                                       const std::vector<Rect>& kept = {});

  void Start() override;
  void OnGUI() override;
};

}  // namespace sky

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/damage/alignment_radar.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// The square radar of the mission screen, centred on the gunship: world x to the right, world z
// up the screen, `Scale` world units per pixel. A blip marks each enemy in range; the compass
// sits in the middle. Either the map turns with the heading (MapRotation) or the compass does.
// Sizes are authored for an 800 x 480 screen and adapted on the first frame and whenever the
// screen changes size. A radar on a UI object (one with a RectTransform) fits its square into
// that object's rectangle instead, every frame, and draws its range and marks to that size.
class RadarSystem : public Behaviour {
  SKY_COMPONENT(RadarSystem)
 public:
  Vec2 inposition;  // top-left corner of the square, GUI pixels (y down)
  float Size = 400;
  float Distance = 100;  // detection range, in units of Scale
  float Alpha = 0.5f;
  std::vector<Texture> Navtexture;  // entry 0 is the blip
  std::vector<std::string> EnemyTag;
  Texture NavCompass;
  Texture NavBG;
  Vec2 PositionOffset;
  float Scale = 1;
  AlignmentRadar PositionAlignment = AlignmentRadar::None;
  bool MapRotation = false;
  Ref<SceneObject> Player;
  bool Show = true;
  Color ColorMult = Color::white();
  float ringGUIWidth = 0;
  float ringGUIHeight = 0;
  std::vector<float> list;

  void Start() override;
  void OnGUI() override;

  // Places the square for the screen as it is now.
  void Layout();

  // Where a world point appears on the radar, in GUI pixels; heights are ignored.
  Vec2 ConvertToNavPosition(Vec3 pos) const;
  // Draws the ring of the fight's area (FightArea), where it lies within the radar.
  void DrawFightArea() const;
  // Draws the blips of one group of objects.
  void DrawNav(const std::vector<SceneObject*>& enemyLists) const;
  // The rectangle of an object's blip, or nothing when it is out of range or its blip would not
  // lie wholly inside the circle of the radar.
  std::optional<Rect> BlipRect(const SceneObject& enemy) const;

 private:
  Vec2 Centre() const { return {inposition.x + Size / 2, inposition.y + Size / 2}; }
  // Drawn size over authored size: 1 unless the square fits a UI rectangle.
  float Zoom() const;

  float authoredSize_ = 0;
  Vec2 authoredOffset_, authoredCorner_;
  int laidOutWidth_ = -1, laidOutHeight_ = -1;
  bool inSlot_ = false;
};

}  // namespace sky

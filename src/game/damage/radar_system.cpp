/*
 * Lays out and draws the radar in GUI pixels. Start keeps the authored size, offset and corner,
 * and Layout derives the working values from them, so it can run again at any time. OnGUI
 * refreshes the layout when needed, then draws the area ring, blips, background and compass around
 * one centre. Ring dots and blips both go through ConvertToNavPosition, so they share one scale
 * and stay aligned.
 */
#include "game/damage/radar_system.h"

#include <algorithm>
#include <cmath>

#include "game/damage/fight_area.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sky {

void RadarSystem::Start() {
  if (Navtexture.empty()) {
    LogError("RadarSystem: no blip texture assigned!");
  } else {
    ringGUIWidth = static_cast<float>(Navtexture[0].width);
    ringGUIHeight = static_cast<float>(Navtexture[0].height);
  }
  if (!Player) Player = &gameObject();
  // Scale is a divisor in ConvertToNavPosition, so 0 or a negative value is replaced before the
  // first use.
  if (Scale <= 0) Scale = 1;
  // Layout overwrites Size, PositionOffset and inposition. Without these copies a second layout
  // would scale values that were already scaled.
  authoredSize_ = Size;
  authoredOffset_ = PositionOffset;
  authoredCorner_ = inposition;
  Layout();
}

void RadarSystem::Layout() {
  const int w = Screen::width();
  const int h = Screen::height();
  laidOutWidth_ = w;
  laidOutHeight_ = h;
  const RectTransform* slot = GetComponent<RectTransform>();
  inSlot_ = slot && slot->screenRect().width > 0 && slot->screenRect().height > 0;
  if (inSlot_) {
    // The square as large as the rectangle allows, in its middle (GUI pixels are y down).
    const Rect r = slot->screenRect();
    Size = std::min(r.width, r.height);
    // The rectangle's y counts from the bottom of the screen, so its top edge in GUI pixels is h -
    // (r.y + r.height). With h 480 and a 300 x 200 rectangle at y 20, the square is 200 wide,
    // starts 50 pixels in from the rectangle's left and has its top at 260.
    inposition = {r.x + (r.width - Size) / 2, h - (r.y + r.height) + (r.height - Size) / 2};
    return;
  }
  // The square grows in whole steps of the reference width: a screen narrower than 800 pixels
  // gets no radar at all.
  Size = authoredSize_ * static_cast<float>(w / 800);
  // The offset follows the screen smoothly while the size moves in steps: at 1200 x 720 an offset
  // of 10 becomes 15, but the size factor is still 1.
  PositionOffset = {authoredOffset_.x * w / 800.0f, authoredOffset_.y * h / 480.0f};

  const Vec2 off = PositionOffset;
  const float halfWidth = static_cast<float>(w / 2);
  switch (PositionAlignment) {
    case AlignmentRadar::None:
    case AlignmentRadar::LeftTop:
      inposition = off;
      break;
    case AlignmentRadar::RightTop:
      inposition = {w - Size + off.x, off.y};
      break;
    case AlignmentRadar::LeftBot:
      inposition = {off.x, h - Size + off.y};
      break;
    case AlignmentRadar::RightBot:
      inposition = {w - Size + off.x, h - Size + off.y};
      break;
    case AlignmentRadar::MiddleTop:
      inposition = {halfWidth - Size / 2 + off.x, Size + off.y};
      break;
    case AlignmentRadar::MiddleBot:
      inposition = {halfWidth - Size / 2 + off.x, h - Size + off.y};
      break;
    // An alignment outside the list starts from the authored corner, not from the corner the last
    // layout left behind.
    default:
      inposition = authoredCorner_;
  }
  inposition = {inposition.x * w / 800.0f, inposition.y * h / 480.0f};
}

float RadarSystem::Zoom() const {
  return inSlot_ && authoredSize_ > 0 ? Size / authoredSize_ : 1;
}

Vec2 RadarSystem::ConvertToNavPosition(Vec3 pos) const {
  if (!Player) return {};
  const Vec3 p = Player->transform().position();
  const float k = Zoom() / Scale;
  // World z is subtracted because GUI y grows downward. With Scale 2, Zoom 1 and Size 400, a point
  // 100 units east lands 50 pixels right of the centre, at inposition.x + 250.
  return {inposition.x + (pos.x - p.x) * k + Size / 2, inposition.y + Size / 2 - (pos.z - p.z) * k};
}

std::optional<Rect> RadarSystem::BlipRect(const SceneObject& enemy) const {
  if (!Player) return std::nullopt;
  const Vec3 at = enemy.transform().position();
  // The range test is a full 3D distance, so height counts here although the plotted position
  // ignores it. Distance 100 with Scale 2 reaches 200 units.
  if (sky::Distance(Player->transform().position(), at) > Distance * Scale) return std::nullopt;
  const Vec2 p = ConvertToNavPosition(at);
  // The margin is half the blip's width before the division by s: on a 400 pixel radar a 20 pixel
  // blip must be centred less than 190 pixels from the middle.
  if (sky::Distance(p, Centre()) + ringGUIWidth * Zoom() / 2 >= Size / 2) return std::nullopt;
  // Blips shrink as Scale grows: full size at 1, a quarter at 4. Any Scale below 1 draws them at
  // half size.
  const float s = Scale < 1 ? 2 : Scale;
  const float bw = ringGUIWidth * Zoom() / s;
  const float bh = ringGUIHeight * Zoom() / s;
  return Rect(p.x - bw / 2, p.y - bh / 2, bw, bh);
}

void RadarSystem::DrawFightArea() const {
  const FightArea* area = FightArea::Current();
  if (!Player || Navtexture.empty() || !area || area->radius <= 0) return;
  // A dotted ring where the fight's area ends, dimmer than the blips; only its dots that lie
  // inside the radar's circle.
  const Color blip = GUI::color();
  GUI::SetColor({0.95f, 0.75f, 0.3f, blip.a * 0.6f});
  const Vec3 centre = area->transform().position();
  // Dots grow with the radar, about 5.7 pixels at Size 400, and never fall below 2.
  const float dot = std::max(2.0f, Size / 70);
  constexpr int kDots = 72;
  for (int i = 0; i < kDots; ++i) {
    // 72 dots put one every 5 degrees.
    const float a = 6.2831853f * static_cast<float>(i) / kDots;
    const Vec3 at = centre + Vec3(std::cos(a), 0, std::sin(a)) * area->radius;
    const Vec2 p = ConvertToNavPosition(at);
    if (sky::Distance(p, Centre()) + dot >= Size / 2) continue;
    GUI::DrawTexture(Rect(p.x - dot / 2, p.y - dot / 2, dot, dot), Navtexture[0]);
  }
  // The blips are drawn next with whatever colour is set, so the ring must put theirs back.
  GUI::SetColor(blip);
}

void RadarSystem::DrawNav(const std::vector<SceneObject*>& enemyLists) const {
  if (!Player || Navtexture.empty()) return;
  for (const SceneObject* enemy : enemyLists)
    if (auto r = BlipRect(*enemy)) GUI::DrawTexture(*r, Navtexture[0]);
}

void RadarSystem::OnGUI() {
  if (!Show) return;
  // A UI rectangle can move or change without the screen changing, so a radar on one is laid out
  // again every time.
  if (GetComponent<RectTransform>() || Screen::width() != laidOutWidth_ ||
      Screen::height() != laidOutHeight_)
    Layout();
  // Tested after Layout, so the square stays current even while nothing is drawn.
  if (!GUI::Shown()) return;
  GUI::SetColor({ColorMult.r, ColorMult.g, ColorMult.b, Alpha});
  const Vec2 c = Centre();
  const float yaw = Player ? Player->transform().eulerAngles().y : 0;
  if (MapRotation) GUI::RotateAroundPivot(-yaw, c);
  DrawFightArea();
  for (const std::string& tag : EnemyTag) DrawNav(FindObjectsWithTag(tag));
  if (NavBG) GUI::DrawTexture(Rect(inposition.x, inposition.y, Size, Size), NavBG);
  // With MapRotation this cancels the turn made above and the compass is drawn upright; without
  // it, this is the turn that makes the compass follow the heading.
  GUI::RotateAroundPivot(yaw, c);
  if (NavCompass) {
    const float cw = static_cast<float>(NavCompass.width) * Zoom();
    const float ch = static_cast<float>(NavCompass.height) * Zoom();
    GUI::DrawTexture(Rect(c.x - cw / 2, c.y - ch / 2, cw, ch), NavCompass);
  }
}

void RadarSystem::Describe(TypeInfo<RadarSystem>& t) {
  t.Field("inposition", &RadarSystem::inposition)
      .Field("Size", &RadarSystem::Size)
      .Field("Distance", &RadarSystem::Distance)
      .Field("Alpha", &RadarSystem::Alpha)
      .Field("Navtexture", &RadarSystem::Navtexture)
      .Field("EnemyTag", &RadarSystem::EnemyTag)
      .Field("NavCompass", &RadarSystem::NavCompass)
      .Field("NavBG", &RadarSystem::NavBG)
      .Field("PositionOffset", &RadarSystem::PositionOffset)
      .Field("Scale", &RadarSystem::Scale)
      .Field("PositionAlignment", &RadarSystem::PositionAlignment)
      .Field("MapRotation", &RadarSystem::MapRotation)
      .Field("Player", &RadarSystem::Player)
      .Field("Show", &RadarSystem::Show)
      .Field("ColorMult", &RadarSystem::ColorMult)
      .Field("ringGUIWidth", &RadarSystem::ringGUIWidth)
      .Field("ringGUIHeight", &RadarSystem::ringGUIHeight)
      .Field("list", &RadarSystem::list);
}

}  // namespace sky

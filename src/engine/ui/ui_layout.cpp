/*
 * Computes the pixel rectangles of UI objects from anchors, pivot and size. FrameOf gathers the
 * chain up to the canvas, then applies ChildFrame from the top down, each result being the parent
 * of the next. Scale multiplies along the way, so reference units become pixels at every depth.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>
#include <vector>

#include "platform/render.h"

namespace sky {
namespace {

Vec2 ScreenVec() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

float UiLayout::ScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
  if (reference.x <= 0 || reference.y <= 0) return 1;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // A 1280x720 screen with a 640x720 reference has logs 1 and 0; match 0.5 gives 2^0.5, about
  // 1.41.
  return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

UiLayout::Frame UiLayout::CanvasFrame(const Canvas& canvas) {
  const float s = canvas.scaleFactor();
  const Vec2 screen = ScreenVec();
  return {Rect(0, 0, screen.x, screen.y), {s, s}};
}

UiLayout::Frame UiLayout::ChildFrame(const Frame& parent, const RectTransform& rt) {
  const Rect& p = parent.rect;
  const Vec2 areaMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
  const Vec2 areaMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
  const Vec3 local = rt.transform().localPosition();
  const Vec3 localScale = rt.transform().localScale();
  const Vec2 offset = rt.anchoredPosition + Vec2(local.x, local.y);
  const Vec2 pivotAt{
      Mathf::LerpUnclamped(areaMin.x, areaMax.x, rt.pivot.x) + offset.x * parent.scale.x,
      Mathf::LerpUnclamped(areaMin.y, areaMax.y, rt.pivot.y) + offset.y * parent.scale.y};
  // sizeDelta adds to the anchored span: a 1000 pixel parent, anchors 0 and 1, sizeDelta -20 and
  // scale 2 give 960 pixels.
  Vec2 size{areaMax.x - areaMin.x + rt.sizeDelta.x * parent.scale.x,
            areaMax.y - areaMin.y + rt.sizeDelta.y * parent.scale.y};
  size = Scale(size, Vec2(localScale.x, localScale.y));
  Frame f;
  // Measured from the pivot after scaling, so a pulsing object grows about its pivot.
  f.rect = Rect(pivotAt.x - size.x * rt.pivot.x, pivotAt.y - size.y * rt.pivot.y, size.x, size.y);
  f.scale = Scale(parent.scale, Vec2(localScale.x, localScale.y));
  return f;
}

const Canvas* UiLayout::CanvasOf(const SceneObject& object) {
  return object.GetComponentInParent<Canvas>();
}

UiLayout::Frame UiLayout::FrameOf(const RectTransform& rt) {
  // The objects from just below the canvas down to this one.
  std::vector<const SceneObject*> chain;
  const Canvas* canvas = nullptr;
  for (const SceneObject* o = &rt.gameObject(); o; o = o->transform().parent()) {
    if ((canvas = o->GetComponent<Canvas>())) break;
    chain.push_back(o);
  }
  const Vec2 screen = ScreenVec();
  Frame frame = canvas ? CanvasFrame(*canvas) : Frame{Rect(0, 0, screen.x, screen.y), {1, 1}};
  // Objects without a RectTransform pass their parent's frame on unchanged.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (const auto* r = (*it)->GetComponent<RectTransform>()) frame = ChildFrame(frame, *r);
  return frame;
}

}  // namespace sky

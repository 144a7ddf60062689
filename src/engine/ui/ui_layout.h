#pragma once

#include "platform/ui.h"

namespace sky {

// Where UI objects land on the screen. A canvas covers the whole screen; each RectTransform
// places its object in its parent's rectangle, in reference units scaled to pixels. The
// transform's local position (x, y) adds to the anchored position and its local scale scales
// the object and everything under it, so movers that slide or pulse the transform move the UI.
class UiLayout {
 public:
  // A laid-out rectangle in pixels (y up from the bottom-left) and how many pixels one
  // reference unit is inside it.
  struct Frame {
    Rect rect;
    Vec2 scale{1, 1};
  };

  // Reference units to pixels: between the width ratio and the height ratio, taken in log space
  // (match 0 follows the width, 1 the height).
  static float ScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
  static Frame CanvasFrame(const Canvas& canvas);
  static Frame ChildFrame(const Frame& parent, const RectTransform& rect);
  // The frame of any RectTransform, found by walking up to its canvas. Outside every canvas the
  // screen is its parent, one pixel to the unit.
  static Frame FrameOf(const RectTransform& rect);
  // The canvas an object belongs to: its own or its nearest ancestor's.
  static const Canvas* CanvasOf(const SceneObject& object);
};

}  // namespace sky

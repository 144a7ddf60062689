#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/assets.h"
#include "platform/ui.h"

namespace sky {

// A corner of what a quad covers on the screen, and the texture point drawn there.
struct UiVertex {
  Vec2 position;  // pixels, y up from the bottom-left
  Vec2 uv;        // v = 0 at the bottom of the texture
};

// A coloured, optionally textured rectangle on the screen.
struct UiQuad {
  Rect rect;  // pixels, y up from the bottom-left, before rotation
  Color color = Color::white();
  Texture texture;      // none: a plain rectangle of the colour
  Rect uv{0, 0, 1, 1};  // the part of the texture spread over rect
  float rotation = 0;   // degrees, counter-clockwise on the screen, about pivot
  Vec2 pivot;           // pixels
  // Below 1, only the slice swept clockwise from the bottom of the rectangle's centre over this
  // share of a full turn is drawn (a radial fill).
  float radialFill = 1;

  // The corners of rect turned about the pivot: bottom-left, bottom-right, top-right, top-left.
  std::array<Vec2, 4> Corners() const;
  // What is drawn, as a triangle fan (v0, vi, vi+1), turned about the pivot; empty when
  // nothing shows.
  std::vector<UiVertex> Polygon() const;
};

// A run of text laid out inside a rectangle; '\n' starts a new line.
struct UiText {
  std::string text;
  Rect rect;                  // pixels, y up from the bottom-left
  std::string font = "menu";  // "menu" (DejaVu Sans), "menu-bold", "hud" (B612)
  float pixelSize = 18;       // line height
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool shadow = false;  // a dark copy just below and to the right, behind the text

  // "UpperLeft" ... "LowerRight"; an unknown name gives the fallback (logged once per name).
  static TextAnchor Anchor(std::string_view name, TextAnchor fallback);
};

using UiItem = std::variant<UiQuad, UiText>;

// What the screen UI, the immediate-mode GUI and the overlays put on the screen in one frame,
// in drawing order, as plain data for whichever renderer draws it. Overlays (the controls help,
// the busy indicator) always come last, over everything added before or after them.
class UiDrawList {
 public:
  void Clear() {
    items_.clear();
    overlayBegin_ = 0;
  }
  // Goes before the overlays.
  void Add(UiItem item);
  void AddOverlay(UiItem item) { items_.push_back(std::move(item)); }

  const std::vector<UiItem>& items() const { return items_; }
  size_t overlayBegin() const { return overlayBegin_; }

 private:
  std::vector<UiItem> items_;
  size_t overlayBegin_ = 0;
};

}  // namespace sky

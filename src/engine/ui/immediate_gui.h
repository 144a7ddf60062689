#pragma once

#include <string>

#include "engine/ui/ui_draw_list.h"
#include "platform/assets.h"
#include "platform/ui.h"

namespace sky {

// The state behind the GUI:: calls of one GUI pass: the tint, the turn of the drawing frame
// and the list drawn into. GUI positions are pixels with y down from the top-left; the list
// gets them y up. Turned labels keep upright: only their place turns.
class ImmediateGui {
 public:
  // Opens a pass drawing into `list` on a screen `screenHeight` pixels high, with no tint and
  // no turn. Without a list (nothing is drawn: headless) the calls are taken and dropped.
  void Begin(UiDrawList* list, float screenHeight);
  void End() {
    list_ = nullptr;
    open_ = false;
  }
  bool open() const { return open_; }

  void Label(Rect position, const std::string& text, const GUIStyle& style);
  void DrawTexture(Rect position, const Texture& texture);
  Color color() const { return color_; }
  void SetColor(Color tint) { color_ = tint; }
  void RotateAroundPivot(float degrees, Vec2 pivot);
  void ResetMatrix();

 private:
  // The frame's turn as p -> R(angle) p + offset, in GUI pixels (clockwise on the screen).
  Vec2 Apply(Vec2 p) const;
  bool Drawing();

  UiDrawList* list_ = nullptr;
  bool open_ = false;
  float screenHeight_ = 0;
  Color color_ = Color::white();
  float angle_ = 0;
  Vec2 offset_;
  bool warned_ = false;
};

}  // namespace sky

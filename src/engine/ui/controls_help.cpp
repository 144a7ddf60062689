/*
 * Draws the help panel as overlay items: first a backing quad, then a title, one row per action
 * and two rows for the pad sticks. Draw keeps a cursor, top, that starts near the panel's upper
 * edge and moves down as lines are written, and the binding texts are read afresh on each call.
 */
#include "engine/ui/controls_help.h"

#include <string>

namespace sky {
namespace {

const char* StickName(PadStick stick) {
  switch (stick) {
    case PadStick::Left:
      return "Pad left stick";
    case PadStick::Right:
      return "Pad right stick";
    case PadStick::None:
      break;
  }
  return "-";
}

}  // namespace

void ControlsHelp::Draw(UiDrawList& list, const InputBindings& bindings, Vec2 screen) const {
  if (!shown_) return;
  const float unit = screen.y / 480.0f;
  const float line = 17 * unit;
  constexpr int kActions = static_cast<int>(InputAction::kCount);
  // The two extra lines are the stick rows at the end; another fixed row needs this count raised.
  const int lines = kActions + 2;
  // The 2.5 spare lines are 42.5 units: 8 above the title, 25.5 for the title's line and a half,
  // and 9 left at the bottom.
  const Vec2 size{Mathf::Min(screen.x - 20 * unit, 560 * unit), (lines + 2.5f) * line};
  const Rect panel((screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f, size.x, size.y);

  UiQuad back;
  back.rect = panel;
  back.color = Color(0.04f, 0.06f, 0.09f, 0.86f);
  back.pivot = panel.center();
  list.AddOverlay(back);

  const float left = panel.x + 16 * unit;
  const float column = panel.x + panel.width * 0.42f;
  // The list has y up, so the top edge is yMax and moving down subtracts.
  float top = panel.yMax() - 8 * unit;
  // Captures top by reference, so each call draws at the cursor's current place.
  auto text = [&](std::string s, float x, float width, Color color, const char* font) {
    UiText t;
    t.text = std::move(s);
    t.rect = Rect(x, top - line, width, line);
    t.font = font;
    t.pixelSize = 14 * unit;
    t.color = color;
    t.alignment = TextAnchor::MiddleLeft;
    list.AddOverlay(std::move(t));
  };
  const Color title{1, 0.86f, 0.4f, 1};
  const Color name{0.8f, 0.84f, 0.9f, 1};
  const std::string help = InputBindings::Format(bindings.sources(InputAction::Help));
  // With no binding for help, the title leaves out the closing hint.
  const std::string closer = help.empty() ? "" : InputBindings::Shown(help);
  text(closer.empty() ? "Controls" : "Controls (" + closer + " closes)", left,
       panel.width - 32 * unit, title, "menu-bold");
  top -= line * 1.5f;
  auto row = [&](std::string label, std::string binding) {
    text(std::move(label), left, column - left, name, "menu");
    text(std::move(binding), column, panel.xMax() - column - 16 * unit, Color::white(), "hud");
    top -= line;
  };
  for (int a = 0; a < kActions; ++a) {
    const auto action = static_cast<InputAction>(a);
    row(std::string(InputBindings::Title(action)),
        InputBindings::Shown(InputBindings::Format(bindings.sources(action))));
  }
  row("Turn and nose (pad)", StickName(bindings.tiltStick));
  row("Fly and slide (pad)", StickName(bindings.moveStick));
}

}  // namespace sky

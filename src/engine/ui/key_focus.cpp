#include "engine/ui/key_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"

namespace sky {
namespace {

constexpr Color kFocusColor{1.0f, 0.72f, 0.18f, 1};
constexpr float kFrameWidth = 3;

int Step(const InputSystem& in) {
  const bool shift = in.Key("left shift") || in.Key("right shift");
  if (in.KeyDown("tab")) return shift ? -1 : 1;
  if (in.KeyDown("down") || in.KeyDown("right") || in.PadDown("dpdown") ||
      in.PadDown("dpright") || in.PadDown("lefty", 1) || in.PadDown("leftx", 1))
    return 1;
  if (in.KeyDown("up") || in.KeyDown("left") || in.PadDown("dpup") || in.PadDown("dpleft") ||
      in.PadDown("lefty", -1) || in.PadDown("leftx", -1))
    return -1;
  return 0;
}

bool PressAsked(const InputSystem& in) {
  return in.KeyDown("return") || in.KeyDown("keypad enter") || in.KeyDown("space") ||
         in.PadDown("a");
}

// Reading order: rows from the top of the screen (pixels count up from the bottom), left to
// right within a row; a button whose middle is within half a row's first button's height of
// that one's joins its row.
void ReadingOrder(std::vector<KeyFocus::Target>& targets) {
  std::stable_sort(targets.begin(), targets.end(),
                   [](const KeyFocus::Target& a, const KeyFocus::Target& b) {
                     return a.rect.center().y > b.rect.center().y;
                   });
  for (auto row = targets.begin(); row != targets.end();) {
    const float top = row->rect.center().y, tolerance = row->rect.height / 2;
    auto end = std::find_if(row, targets.end(), [&](const KeyFocus::Target& t) {
      return top - t.rect.center().y > tolerance;
    });
    std::stable_sort(row, end, [](const KeyFocus::Target& a, const KeyFocus::Target& b) {
      return a.rect.center().x < b.rect.center().x;
    });
    row = end;
  }
}

}  // namespace

bool KeyFocus::Asked(const InputSystem& input) {
  return Step(input) != 0 || PressAsked(input) || input.MouseButtonDown(0);
}

void KeyFocus::Handle(const InputSystem& input, std::vector<Target> targets) {
  if (input.MouseButtonDown(0)) shown_ = false;
  const auto isDefault = [](const Target& t) { return t.button->defaultButton; };
  // The default of the panel on top: the last one drawn.
  const auto fallback = std::find_if(targets.rbegin(), targets.rend(), isDefault);
  if (fallback == targets.rend()) {
    focused_.reset();
    shown_ = false;
    return;
  }
  const Target start = *fallback;
  ReadingOrder(targets);
  auto at = std::find_if(targets.begin(), targets.end(),
                         [&](const Target& t) { return t.button == focused_.get(); });
  if (at == targets.end()) {
    // The focus was on a page that has gone: back to this one's default.
    at = std::find_if(targets.begin(), targets.end(),
                      [&](const Target& t) { return t.button == start.button; });
    shown_ = false;
  }
  const int step = Step(input);
  if (step != 0) {
    if (shown_) {
      const auto n = static_cast<std::ptrdiff_t>(targets.size());
      const auto i = ((at - targets.begin()) + step + n) % n;
      at = targets.begin() + i;
    }
    shown_ = true;  // the first press shows where the focus is
  }
  focused_ = at->button;
  if (step == 0 && PressAsked(input)) at->button->Click();
}

void KeyFocus::Draw(UiDrawList& list, const std::vector<Target>& targets) const {
  if (!shown_ || !focused_) return;
  const auto at = std::find_if(targets.begin(), targets.end(),
                               [&](const Target& t) { return t.button == focused_.get(); });
  if (at == targets.end()) return;  // its page has gone or something covers it
  const Rect r = at->rect;
  const float w = kFrameWidth;
  const Rect sides[] = {
      {r.x - w, r.y - w, r.width + 2 * w, w},
      {r.x - w, r.y + r.height, r.width + 2 * w, w},
      {r.x - w, r.y, w, r.height},
      {r.x + r.width, r.y, w, r.height},
  };
  for (const Rect& side : sides) {
    UiQuad q;
    q.rect = side;
    q.color = kFocusColor;
    q.pivot = side.center();
    list.AddOverlay(q);
  }
}

}  // namespace sky

/*
 * Shows a house ad as a headline over a body text, fitted to the size of its own rectangle. Build
 * creates the two texts and lays them out, and Update repeats the check each frame so that a
 * resized view is wrapped anew. The full text is kept apart from the wrapped copy on screen, so
 * each layout starts from the whole wording.
 */
#include "engine/ads/house_ad_view.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

// The menu font's average width of a character and its line's height, in font sizes.
constexpr float kCharWidth = 0.56f;
constexpr float kLineHeight = 1.2f;
constexpr float kPadding = 6;

Text* Line(SceneObject& view, const char* name, int fontSize, const char* font,
           const char* alignment, Color color) {
  SceneObject* o = CreateObject(name);
  o->transform().SetParent(&view, false);
  o->AddComponent<RectTransform>();
  auto* text = o->AddComponent<Text>();
  text->font = font;
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->color = color;
  return text;
}

// Pins the text to the top edge of its parent, `top` units down. The anchors span the full width,
// so the negative width delta leaves kPadding free on either side.
void Stretch(Text& text, float top, float height) {
  auto* rect = text.gameObject().GetComponent<RectTransform>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, -top};
  rect->sizeDelta = {-2 * kPadding, height};
}

}  // namespace

HouseAdView* HouseAdView::Build(SceneObject& view, const HouseAd& ad, int headlineSize,
                                int textSize, Color textColor) {
  auto* self = view.AddComponent<HouseAdView>();
  self->headline = Line(view, "Headline", headlineSize, "menu-bold", "MiddleCenter", ad.accent);
  self->headline->text = ad.headline;
  self->body = Line(view, "Text", textSize, "menu", "UpperCenter", textColor);
  self->text = ad.text;
  self->Lay();
  return self;
}

// Breaks text at spaces into lines of at most `columns` bytes and keeps the line breaks it already
// has, blank lines included. A word longer than that gets a line of its own and is not split.
std::string HouseAdView::Wrap(std::string_view text, int columns, int lines) {
  columns = std::max(columns, 1);
  std::vector<std::string> out;
  std::string paragraph;
  std::istringstream paragraphs{std::string(text)};
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      // The 1 is the space that would join the word to the line.
      if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(columns)) {
        out.push_back(std::move(line));
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    out.push_back(std::move(line));
  }
  const bool cut = static_cast<int>(out.size()) > std::max(lines, 1);
  if (cut) out.resize(static_cast<size_t>(std::max(lines, 1)));
  if (cut) {
    std::string& last = out.back();
    // Drop whole words until the dots fit: at 10 columns "the brave" is 9 + 3, too long, so it
    // becomes "the...".
    while (last.size() + 3 > static_cast<size_t>(columns)) {
      const size_t space = last.rfind(' ');
      if (space == std::string::npos) {
        // A single long word is cut instead: at 10 columns it keeps 7 letters before the dots.
        last.resize(columns > 3 ? static_cast<size_t>(columns - 3) : 0);
        break;
      }
      last.erase(space);
    }
    last += "...";
  }
  std::string joined;
  for (size_t i = 0; i < out.size(); ++i) joined += (i ? "\n" : "") + out[i];
  return joined;
}

void HouseAdView::Update() {
  Lay();
}

void HouseAdView::Lay() {
  const auto* rect = GetComponent<RectTransform>();
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!rect || !canvas || !headline || !body) return;
  const float scale = canvas->scaleFactor();
  // Returns before the size is recorded, so a later Update tries again once the canvas has a
  // scale.
  if (scale <= 0) return;
  const Rect pixels = rect->screenRect();
  // Screen pixels are turned back into canvas units, the measure that font sizes and padding are
  // in.
  const Vec2 size{pixels.width / scale, pixels.height / scale};
  // Only a change of size leads to a new layout, which spares wrapping the text every frame.
  if (size.x == laidOutFor_.x && size.y == laidOutFor_.y) return;
  laidOutFor_ = size;
  const float headlineHeight =
      headline->text.empty() ? 0 : std::ceil(headline->fontSize * kLineHeight);
  Stretch(*headline, kPadding * 0.5f, headlineHeight);
  const float bodyTop = kPadding * 0.5f + headlineHeight;
  const float bodyHeight = std::max(size.y - bodyTop - kPadding * 0.5f, 0.0f);
  Stretch(*body, bodyTop, bodyHeight);
  // A 660 by 200 view with sizes 34 and 20 has a headline 41 high, leaving 153 for the body: 648 /
  // 11.2 gives 57 columns and 153 / 24 gives 6 lines.
  const int columns =
      static_cast<int>((size.x - 2 * kPadding) / (body->fontSize * kCharWidth));
  const int lines = static_cast<int>(bodyHeight / (body->fontSize * kLineHeight));
  // Wrap keeps at least one line, so a body with no room for one has to be emptied here.
  body->text = lines > 0 ? Wrap(text, columns, lines) : "";
}

void HouseAdView::Describe(TypeInfo<HouseAdView>& t) {
  t.Field("headline", &HouseAdView::headline)
      .Field("body", &HouseAdView::body)
      .Field("text", &HouseAdView::text);
}

}  // namespace sky

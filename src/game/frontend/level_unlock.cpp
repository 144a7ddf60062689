/*
 * Decides once, in Start, whether a numbered button is open, and dresses it as locked if not. A
 * locked button sends its refused click to SayWhy, which writes the reason and sets a deadline.
 * Update puts the usual text back when the deadline passes, and OnDisable does so at once. The
 * text line may be shared with other buttons, so PutBack checks whose words stand there.
 */
#include "game/frontend/level_unlock.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "game/state/prefs_keys.h"
#include "platform/assets.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {

namespace {
// A decimal whole number with an optional sign, spaces allowed around it; nothing else.
std::optional<int> ParseWholeNumber(std::string_view s) {
  // The cast matters: isspace is undefined for a negative char.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // from_chars takes a minus but no plus, so the plus is removed by hand; " +7 " gives 7, while
  // "+-7" is refused.
  const bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);
  if (s.empty() || (plus && s.front() == '-')) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Leftover characters, as in "12a", or a number too big for int make the whole name invalid.
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}
}  // namespace

void LevelUnlock::Start() {
  nam = gameObject().name();
  const std::optional<int> number = ParseWholeNumber(nam);
  if (!number) return;  // not a level button: it stays as the scene made it
  levelnum = *number;
  Button* button = GetComponent<Button>();
  if (!button) return;
  // With a stored progress of 3, buttons 0 to 3 are open and 4 is locked.
  button->interactable = Prefs::GetInt(keys::LevelsUnlocked) >= levelnum;
  if (!button->interactable) ShowLocked();
}

void LevelUnlock::ShowLocked() {
  // Start has already found the Button, which is why it is used here without a test.
  locked_ = true;
  Button* button = GetComponent<Button>();
  button->onRefused.target = &gameObject();
  button->onRefused.component = "LevelUnlock";
  button->onRefused.method = "SayWhy";
  if (SceneObject* label = transform().Find("Label"))
    if (Text* text = label->GetComponent<Text>()) text->color.a *= 0.45f;
  SceneObject* padlock = CreateObject("Padlock");
  padlock->transform().SetParent(&gameObject(), false);
  auto* rect = padlock->AddComponent<RectTransform>();
  // In the top right corner, clear of the label in the middle.
  rect->anchorMin = rect->anchorMax = {1, 1};
  rect->pivot = {1, 1};
  rect->anchoredPosition = {-3, -3};
  rect->sizeDelta = {13, 13};
  auto* image = padlock->AddComponent<Image>();
  image->sprite = Assets::FindTexture("padlock").value_or(Sprite{});
  image->color = {0.85f, 0.88f, 0.92f, 0.9f};
  // Keeps the padlock from catching the pointer in place of the button beneath it.
  image->raycastTarget = false;
  if (why) usual_ = why->text;
}

void LevelUnlock::SayWhy() {
  if (!locked_ || !why) return;
  said_ = lockedText;
  // Levels count from 0, so button 5 is the sixth and naming 5 points to the mission just before
  // it.
  if (const auto at = said_.find("{n}"); at != std::string::npos)
    said_.replace(at, 3, std::to_string(levelnum));
  why->text = said_;
  until_ = Time::unscaledTime() + whySeconds;
}

void LevelUnlock::Update() {
  if (until_ >= 0 && Time::unscaledTime() >= until_) PutBack();
}

// Once disabled, the button can no longer count on Update to clear its text.
void LevelUnlock::OnDisable() {
  PutBack();
}

void LevelUnlock::PutBack() {
  // Another button's reason, said since, stays.
  if (until_ >= 0 && why && why->text == said_) why->text = usual_;
  until_ = -1;
}

// The name "SayWhy" here has to match the one ShowLocked gives to onRefused.
void LevelUnlock::Describe(TypeInfo<LevelUnlock>& t) {
  t.Field("nam", &LevelUnlock::nam)
      .Field("levelnum", &LevelUnlock::levelnum)
      .Field("why", &LevelUnlock::why)
      .Field("lockedText", &LevelUnlock::lockedText)
      .Field("whySeconds", &LevelUnlock::whySeconds)
      .Method("SayWhy", &LevelUnlock::SayWhy);
}

}  // namespace sky

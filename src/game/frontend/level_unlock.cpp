#include "game/frontend/level_unlock.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

namespace {
// A decimal whole number with an optional sign, spaces allowed around it; nothing else.
std::optional<int> ParseWholeNumber(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  const bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);
  if (s.empty() || (plus && s.front() == '-')) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}
}  // namespace

void LevelUnlock::Start() {
  nam = gameObject().name();
  const std::optional<int> number = ParseWholeNumber(nam);
  if (!number) return;  // not a level button: it stays as the scene made it
  levelnum = *number;
  if (Button* button = GetComponent<Button>())
    button->interactable = Prefs::GetInt(keys::LevelsUnlocked) >= levelnum;
}

void LevelUnlock::Describe(TypeInfo<LevelUnlock>& t) {
  t.Field("nam", &LevelUnlock::nam).Field("levelnum", &LevelUnlock::levelnum);
}

}  // namespace sky

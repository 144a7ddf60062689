/*
 * Hands out one prize per calendar day, moving along a row of prizes while the player claims on
 * consecutive days. The last claimed day and prize index live in Prefs, and CanClaim and NextPrize
 * work everything out from these and today's day number. Claim stores the new pair, tells the
 * handler and refreshes the button and text.
 */
#include <ctime>
#include <utility>

#include "platform/ads.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {
namespace {

// Empty unless SetCalendar has supplied a day source, in which case Today uses that instead of the
// system clock.
std::function<int()>& Calendar() {
  static std::function<int()> calendar;
  return calendar;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year becomes 1969, so era is 4, yoe 369, doy 306 and doe 135080; 584388 +
  // 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

FieldError FieldTraits<DailyPrize>::Assign(DailyPrize& f, const Value& v, LoadContext& ctx) {
  if (!v.map()) return "expected {\"amount\", \"unit\", \"picture\"}, got " + v.KindName();
  // Start from defaults, so keys missing from the map don't keep the values of an earlier prize.
  f = DailyPrize();
  for (const auto& [key, value] : *v.map()) {
    FieldError e;
    if (key == "amount")
      e = FieldTraits<int>::Assign(f.amount, value, ctx);
    else if (key == "unit")
      e = FieldTraits<std::string>::Assign(f.unit, value, ctx);
    else if (key == "picture")
      e = FieldTraits<Texture>::Assign(f.picture, value, ctx);
    else
      e = "unknown key \"" + key + "\" (amount, unit, picture)";
    if (e) return key + ": " + *e;
  }
  return std::nullopt;
}

Value FieldTraits<DailyPrize>::Read(const DailyPrize& f) {
  return Value::Map{
      {"amount", f.amount}, {"unit", f.unit}, {"picture", FieldTraits<Texture>::Read(f.picture)}};
}

int DailyRewards::Today() {
  if (Calendar()) return Calendar()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Local time, so the day changes at the player's own midnight; tm counts years from 1900 and
  // months from 0.
  return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void DailyRewards::SetCalendar(std::function<int()> today) {
  Calendar() = std::move(today);
}

void DailyRewards::Awake() {
  instance = this;
}

void DailyRewards::OnEnable() {
  Refresh();
}

void DailyRewards::OnDestroy() {
  // A newer object may have taken over instance in its Awake, and then it must keep it.
  if (instance.get() == this) instance.reset();
}

bool DailyRewards::CanClaim() const {
  if (prizes.empty()) return false;
  // A clock turned back waits for the day of the last claim to pass.
  return !Prefs::HasKey(kLastDayKey) || Today() > Prefs::GetInt(kLastDayKey);
}

// With three prizes and prize 2 claimed on day 100, day 100 still gives 2, day 101 wraps to 0, and
// day 102 gives 0 because a day was missed. The modulo also keeps a stored index in range when the
// list has become shorter.
int DailyRewards::NextPrize() const {
  if (prizes.empty() || !Prefs::HasKey(kLastDayKey)) return 0;
  const int last = Prefs::GetInt(kLastDayKey);
  const int today = Today();
  if (today == last) return Prefs::GetInt(kLastPrizeKey) % static_cast<int>(prizes.size());
  if (today != last + 1) return 0;  // a missed day starts the row again
  return (Prefs::GetInt(kLastPrizeKey) + 1) % static_cast<int>(prizes.size());
}

void DailyRewards::Claim() {
  if (!CanClaim()) return;
  // Must come before the writes below, since NextPrize reads the same two keys.
  const int day = NextPrize();
  Prefs::SetInt(kLastDayKey, Today());
  Prefs::SetInt(kLastPrizeKey, day);
  // The day is already stored, so a handler that calls Claim again on the same day is refused.
  // Saving follows, so what the handler puts in Prefs is covered too.
  if (onClaimPrize) onClaimPrize(day);
  Prefs::Save();
  Refresh();
}

void DailyRewards::Refresh() {
  const bool open = CanClaim();
  if (claimButton) claimButton->interactable = open;
  if (!dayText) return;
  if (!open) {
    dayText->text = "Come back tomorrow";
    return;
  }
  // The day and what claiming it gives, so the player sees the prize before pressing.
  const int day = NextPrize();
  // The index is valid because CanClaim is false for an empty prize list.
  const DailyPrize& prize = prizes[static_cast<size_t>(day)];
  dayText->text = "Day " + std::to_string(day + 1) + ": " +
                  (prize.amount > 0 ? std::to_string(prize.amount) + " " : "") + prize.unit;
}

void DailyRewards::Describe(TypeInfo<DailyRewards>& t) {
  t.Field("prizes", &DailyRewards::prizes)
      .Field("prizeDisplay", &DailyRewards::prizeDisplay)
      .Field("prizeImage", &DailyRewards::prizeImage)
      .Field("prizeText", &DailyRewards::prizeText)
      .Field("claimButton", &DailyRewards::claimButton)
      .Field("dayText", &DailyRewards::dayText)
      .Method("Claim", &DailyRewards::Claim);
}

}  // namespace sky

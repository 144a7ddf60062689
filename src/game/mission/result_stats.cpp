/*
 * Turns the mission counters into two lines of text when the panel is enabled. The text is a
 * snapshot: it stays as written until the next enable.
 */
#include "game/mission/result_stats.h"

#include <cstdio>

#include "game/state/mission_stats.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

std::string ResultStats::Summary(double seconds, int kills, int accuracy, int health, int reward) {
  // Fractions are dropped and negative times count as zero; 221.9 gives 221, shown as 03:41.
  // Minutes don't roll over into hours, so 3725 seconds reads 62:05.
  const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char line[160];
  std::snprintf(line, sizeof line,
                "TIME %02d:%02d   KILLS %d   ACCURACY %d%%\nHEALTH LEFT %d%%   REWARD $%d",
                whole / 60, whole % 60, kills, accuracy, health, reward);
  return line;
}

void ResultStats::OnEnable() {
  if (!label) label = GetComponent<Text>();
  Text* text = label.get();
  if (!text) return;
  const MissionStats::Totals& t = MissionStats::totals();
  // The start time counts only while the mission runs; otherwise the time shown is 00:00.
  const double played = t.running ? Time::time() - t.startTime : 0;
  text->text =
      Summary(played, t.kills, MissionStats::Accuracy(), MissionStats::HealthLeft(), t.reward);
}

void ResultStats::Describe(TypeInfo<ResultStats>& t) {
  t.Field("label", &ResultStats::label);
}

}  // namespace sky

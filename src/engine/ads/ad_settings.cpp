/*
 * Builds the ad settings by laying a JSON object over a base the caller passes in. Load reads a
 * file and hands its text to Parse, which fills a copy of the base section by section. Any failure
 * on the way is an exception caught in Parse, so the caller gets either the whole overlay or the
 * untouched base.
 */
#include "engine/ads/ad_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/files_read.h"
#include "engine/base/json_text.h"
#include "platform/log.h"

namespace sky {
namespace {

using nlohmann::json;

void ReadNetwork(const json& j, AdNetworkSettings& n) {
  if (!j.is_object()) throw std::runtime_error("a network's settings must be an object");
  // The current value is the default, so an absent key changes nothing, while a present key of the
  // wrong type throws and rejects the whole text.
  n.fillRate = j.value("fillRate", n.fillRate);
  n.readySeconds = j.value("readySeconds", n.readySeconds);
  if (n.fillRate < 0 || n.fillRate > 1) throw std::runtime_error("fillRate must lie in 0..1");
  if (n.readySeconds < 0) throw std::runtime_error("readySeconds must not be negative");
}

void ReadIdentifiers(const json& j, AdIdentifiers& ids) {
  if (!j.is_object()) throw std::runtime_error("identifiers must be an object");
  ids.testBannerUnit = j.value("testBannerUnit", ids.testBannerUnit);
  ids.testInterstitialUnit = j.value("testInterstitialUnit", ids.testInterstitialUnit);
  ids.testRewardedUnit = j.value("testRewardedUnit", ids.testRewardedUnit);
  ids.defaultGameId = j.value("defaultGameId", ids.defaultGameId);
  ids.testDevices = j.value("testDevices", ids.testDevices);
}

}  // namespace

AdSettings AdSettings::Parse(const std::string& text, const std::string& origin,
                             const AdSettings& base) {
  // Work on a copy: an error in "second" must not leave the values already read from "first" in
  // force.
  AdSettings s = base;
  try {
    json j;
    if (auto fault = ParseJson(text, j))
      throw std::runtime_error(fault->Where() + ": " + fault->reason);
    if (!j.is_object()) throw std::runtime_error("the settings must be a JSON object");
    if (j.contains("first")) ReadNetwork(j["first"], s.first);
    if (j.contains("second")) ReadNetwork(j["second"], s.second);
    s.interstitialSeconds = j.value("interstitialSeconds", s.interstitialSeconds);
    s.videoSeconds = j.value("videoSeconds", s.videoSeconds);
    s.testMode = j.value("testMode", s.testMode);
    s.seed = j.value("seed", s.seed);
    s.cards = j.value("cards", s.cards);
    if (j.contains("identifiers")) ReadIdentifiers(j["identifiers"], s.identifiers);
  } catch (const std::exception& e) {
    LogWarning(origin + ": " + e.what() + "; these ad settings are ignored");
    return base;
  }
  return s;
}

AdSettings AdSettings::Load(const std::filesystem::path& file, const AdSettings& base) {
  std::ifstream in(file);
  // A file that can't be opened is no error, so nothing is logged or noted.
  if (!in) return base;
  std::stringstream text;
  text << in.rdbuf();
  // Noted before parsing, so a damaged file is on record too.
  FilesRead::Note(file, text.str());
  return Parse(text.str(), file.string(), base);
}

}  // namespace sky

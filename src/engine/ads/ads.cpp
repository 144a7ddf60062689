/*
 * Gives the game one place to reach its two ad networks, their identifiers and its house ads. Use
 * installs or removes the networks, and each accessor falls back to a built-in object where
 * nothing is installed.
 */
#include "platform/ads.h"

#include <memory>
#include <utility>

#include "engine/ads/scripted_placement_network.h"
#include "engine/ads/scripted_unit_network.h"

namespace sky::Ads {
namespace {

// Without installed networks the game talks to networks that never have an ad.
struct BuiltIn {
  ScriptedUnitNetwork first;
  ScriptedPlacementNetwork second;
  AdIdentifiers identifiers;
};

BuiltIn& Fallback() {
  static BuiltIn fallback;
  return fallback;
}

// Borrowed pointers: whoever calls Use keeps the objects alive until another call replaces them.
UnitAdNetwork* g_first = nullptr;
PlacementAdNetwork* g_second = nullptr;
const AdIdentifiers* g_identifiers = nullptr;
std::function<HouseAd()> g_house;

}  // namespace

UnitAdNetwork& first() {
  return g_first ? *g_first : Fallback().first;
}

PlacementAdNetwork& second() {
  return g_second ? *g_second : Fallback().second;
}

const AdIdentifiers& identifiers() {
  return g_identifiers ? *g_identifiers : Fallback().identifiers;
}

void Use(UnitAdNetwork* firstNetwork, PlacementAdNetwork* secondNetwork, const AdIdentifiers* ids) {
  if (!firstNetwork) Fallback().first = ScriptedUnitNetwork();
  if (!secondNetwork) Fallback().second = ScriptedPlacementNetwork();
  g_first = firstNetwork;
  g_second = secondNetwork;
  g_identifiers = ids;
}

void SetHouseAds(std::function<HouseAd()> next) {
  g_house = std::move(next);
}

HouseAd NextHouseAd() {
  return g_house ? g_house() : HouseAd{};
}

}  // namespace sky::Ads

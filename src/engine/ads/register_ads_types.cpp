/*
 * Asks for the type of each class below and drops the result.
 */
#include "engine/ads/register_ads_types.h"

#include "engine/ads/ad_card.h"
#include "engine/ads/ad_slot.h"
#include "platform/ads.h"
#include "platform/reflect.h"

namespace sky {

void RegisterAdsTypes() {
  TypeOf<AdCard>();
  TypeOf<AdSlot>();
  TypeOf<DailyRewards>();
}

}  // namespace sky

#pragma once

namespace sky {

// Makes the ad cards and the daily-rewards panel known by name to scene files.
void RegisterAdsTypes();

}  // namespace sky

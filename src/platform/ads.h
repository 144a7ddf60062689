#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace sky {

class Image;
class Text;
class Button;

// ---- Ad networks --------------------------------------------------------------------------
// Two networks serve the game's ads. Every call returns at once and never fails visibly: an ad
// that is not there is simply not shown. Reports (closed, completed, a show's result) come on
// the main thread, while the ad is on screen or as it goes, never from inside the call that
// asked for it.

enum class AdSize { Banner, MediumRectangle, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
inline constexpr int kAdPositionCount = 7;

struct AdRequest {
  bool test = false;                     // ask for test ads only
  std::vector<std::string> testDevices;  // devices registered as test devices
};

// A banner view: one banner in one screen slot, created by the network and destroyed with it.
using BannerId = int;

// The first network: banners, interstitials and rewarded videos, each asked for by ad unit.
class UnitAdNetwork {
 public:
  virtual ~UnitAdNetwork() = default;

  // Starts the network; `onReady` runs once it can serve ads.
  virtual void Initialize(std::function<void()> onReady) = 0;

  // A banner view for a unit, a size and a slot; it shows as soon as a load fills it.
  virtual BannerId CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual void LoadBanner(BannerId banner, const AdRequest& request) = 0;
  // Takes the banner off the screen; the view stays until it is destroyed.
  virtual void HideBanner(BannerId banner) = 0;
  virtual void DestroyBanner(BannerId banner) = 0;

  // The network's current interstitial: each request replaces it with a new one. `onClosed`
  // runs when the player closes it after it was shown.
  virtual void RequestInterstitial(const std::string& unitId, const AdRequest& request,
                                   std::function<void()> onClosed) = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  virtual void ShowInterstitial() = 0;

  // The network's rewarded video. `onCompleted` runs only when it was watched to the end;
  // `onClosed` runs when it goes away, watched or not (after `onCompleted`).
  virtual void RequestRewardedVideo(const std::string& unitId, const AdRequest& request,
                                    std::function<void()> onCompleted,
                                    std::function<void()> onClosed) = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  virtual void ShowRewardedVideo() = 0;
};

// How a video of the second network ended.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// The second network: interstitials and rewarded videos, each shown by placement name.
class PlacementAdNetwork {
 public:
  virtual ~PlacementAdNetwork() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  // Shows the placement's ad; `onResult` (may be empty) learns how it ended.
  virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
};

// Identifiers the game falls back on when its scene leaves them empty: the first network's
// published test units, the second network's game identifier, and the devices registered for
// test requests. They come from the ad settings, never from game code.
// What the game's own networks show in a banner or on a card: the game's house content (a
// tip, a helicopter in the hangar, the next fight of the campaign), never a stranger's.
struct HouseAd {
  std::string headline;  // "TIP", "HAWK", "NEXT: MISSION 6"
  std::string text;      // a sentence or two; the banner or card breaks it into lines
  Color accent{0.84f, 0.4f, 0.16f, 1};  // the headline's colour
};

struct AdIdentifiers {
  std::string testBannerUnit;
  std::string testInterstitialUnit;
  std::string testRewardedUnit;
  std::string defaultGameId;
  std::vector<std::string> testDevices;
};

namespace Ads {
UnitAdNetwork& first();
PlacementAdNetwork& second();
const AdIdentifiers& identifiers();

// The engine's business, not the game's: installs the networks and identifiers the calls above
// return (not owned; they must outlive their use). With nullptr (and before any call) built-in
// networks are used that never have an ad, and empty identifiers; Use(nullptr, ...) also
// resets those built-in networks.
void Use(UnitAdNetwork* first, PlacementAdNetwork* second, const AdIdentifiers* identifiers);

// The game's house content: `next` is asked once for each banner or card put on screen. Without
// one (empty), banners and cards show nothing but their frame and countdown.
void SetHouseAds(std::function<HouseAd()> next);
HouseAd NextHouseAd();
}  // namespace Ads

// ---- Daily rewards ------------------------------------------------------------------------
// A panel of prizes by day: one claim per calendar day; claiming on the day after the last
// claim moves on to the next prize, a missed day starts again from the first. It keeps its
// own entries in the preferences store and hands each claim to its prize hook.

struct DailyPrize {
  int amount = 0;
  std::string unit;  // "Coins"
  Texture picture;
};

template <>
struct FieldTraits<DailyPrize> {  // {"amount": 50, "unit": "Coins", "picture": "coin_pile"}
  static std::string Name() { return "daily prize"; }
  static FieldError Assign(DailyPrize& f, const Value& v, LoadContext& ctx);
  static Value Read(const DailyPrize& f);
};

class DailyRewards : public Behaviour {
  SKY_COMPONENT(DailyRewards)
 public:
  std::vector<DailyPrize> prizes;  // by day, from the first
  Ref<SceneObject> prizeDisplay;   // shown when a prize is claimed
  Ref<Image> prizeImage;           // the claimed prize's picture
  Ref<Text> prizeText;             // what the player got
  Ref<Button> claimButton;         // interactable while a claim is open
  Ref<Text> dayText;               // "Day 3: 150 Coins" or when to come back

  // The panel on screen now, and the hook that pays a claimed day's prize.
  static inline Ref<DailyRewards> instance;
  static inline std::function<void(int day)> onClaimPrize;

  // Stored entries: the calendar day of the last claim and the index of its prize.
  static constexpr std::string_view kLastDayKey = "DailyRewardsLastDay";
  static constexpr std::string_view kLastPrizeKey = "DailyRewardsLastPrize";

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  bool CanClaim() const;
  // The index of the prize a claim would give now.
  int NextPrize() const;
  // Claims today's prize (the button's method): stores the claim, saves, calls the hook.
  void Claim();
  // Redraws the day label and the button from the stored entries.
  void Refresh();

  // Days since 1970-01-01 on the local calendar. Tests replace the calendar; an empty function
  // brings back the real one.
  static int Today();
  static void SetCalendar(std::function<int()> today);
};

}  // namespace sky

/*
 * Works once, in Start, from the stored markers to the stored level and the images. The markers
 * are read in ascending order and each passed one sets the images again, so the last one found
 * decides.
 */
#include "game/frontend/level_lock_unlock.h"

#include <array>

#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/reflect.h"

namespace sky {

void level_lock_unlock::Start() {
  const std::array<Ref<SceneObject>*, 10> images = {&img1, &img2, &img3, &img4, &img5,
                                                    &img6, &img7, &img8, &img9, &img10};
  auto show = [&](int image, bool on) {  // image counts from 1
    if (const Ref<SceneObject>& img = *images[static_cast<size_t>(image - 1)]) img->SetActive(on);
  };
  Prefs::SetInt(keys::level, 1);
  // Gaps do not matter: with only marker 3 passed, level becomes 4, images 2 to 4 are hidden and 5
  // to 10 shown. Without a passed marker the level is 1 and the images keep their state.
  for (int n = 1; n <= kMarkers; ++n) {
    if (Prefs::GetString(keys::LevelStatusKey(n)) != kPassed) continue;
    Prefs::SetInt(keys::level, n + 1);
    for (int i = 2; i <= n + 1; ++i) show(i, false);
    for (int i = n + 2; i <= 10; ++i) show(i, true);
    if (n == 1) show(1, false);
  }
}

void level_lock_unlock::Describe(TypeInfo<level_lock_unlock>& t) {
  t.Field("LevelButton", &level_lock_unlock::LevelButton)
      .Field("img1", &level_lock_unlock::img1)
      .Field("img2", &level_lock_unlock::img2)
      .Field("img3", &level_lock_unlock::img3)
      .Field("img4", &level_lock_unlock::img4)
      .Field("img5", &level_lock_unlock::img5)
      .Field("img6", &level_lock_unlock::img6)
      .Field("img7", &level_lock_unlock::img7)
      .Field("img8", &level_lock_unlock::img8)
      .Field("img9", &level_lock_unlock::img9)
      .Field("img10", &level_lock_unlock::img10);
}

}  // namespace sky

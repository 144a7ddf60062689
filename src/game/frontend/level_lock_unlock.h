#pragma once

#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace sky {

// The lock images of a level list, set from the stored pass markers "level1Status" to
// "level9Status": the highest level marked "unlock" decides which images show.
class level_lock_unlock : public Behaviour {
  SKY_COMPONENT(level_lock_unlock)
 public:
  std::vector<Ref<SceneObject>> LevelButton;
  Ref<SceneObject> img1;
  Ref<SceneObject> img2;
  Ref<SceneObject> img3;
  Ref<SceneObject> img4;
  Ref<SceneObject> img5;
  Ref<SceneObject> img6;
  Ref<SceneObject> img7;
  Ref<SceneObject> img8;
  Ref<SceneObject> img9;
  Ref<SceneObject> img10;

  static constexpr int kMarkers = 9;
  static constexpr std::string_view kPassed = "unlock";

  void Start() override;
};

}  // namespace sky

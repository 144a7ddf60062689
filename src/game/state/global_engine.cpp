/*
 * Resets the four class-wide settings and exposes them by name to reflection.
 */
#include "game/state/global_engine.h"

#include "platform/reflect.h"

namespace sky {

// Repeats the initial values in the class declaration; change both together.
void GlobalEngine::ResetClassState() {
  soundEnable = true;
  musicEnable = true;
  maxLevel = 0;
  currentScene = 0;
}

void GlobalEngine::Describe(TypeInfo<GlobalEngine>& t) {
  t.ClassField("soundEnable", &GlobalEngine::soundEnable)
      .ClassField("musicEnable", &GlobalEngine::musicEnable)
      .ClassField("maxLevel", &GlobalEngine::maxLevel)
      .ClassField("currentScene", &GlobalEngine::currentScene);
}

}  // namespace sky

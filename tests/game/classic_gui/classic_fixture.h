#pragma once

#include <memory>
#include <string>

#include "engine/input/input_system.h"
#include "game/classic_gui/all_gui.h"
#include "game/classic_gui/classic_entry.h"
#include "game/frontend/frontend_fixture.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace sky::test {

// The classic controller on its own, built in code: the scene list of the game, the menu scene
// or a mission scene active, and the screens each kind of scene gives it. The controller's first
// frame has not run yet.
class ClassicWorld : public FrontendWorld {
 protected:
  void SetUp() override {
    FrontendWorld::SetUp();
    AllGUI::instance = nullptr;
    ClassicEntry::reopen = false;
    input = runtime.AddSystem(std::make_unique<InputSystem>());
  }

  // A screen of the controller: a child of its object.
  SceneObject* Screen(const std::string& name, bool active = true, SceneObject* parent = nullptr) {
    SceneObject* o = CreateObject(name);
    o->transform().SetParent(parent ? parent : root, false);
    o->SetActive(active);
    return o;
  }

  // The menu scene's controller with its panels, the level list and its lock images, ten
  // level panels, the briefings and the difficulty trios.
  AllGUI* Menu() {
    runtime.scenes().SetActive(0);
    Build("Classic");
    gui->menupanel = Screen("MainMenu");
    gui->exitpanel = Screen("Exit Game", false);
    gui->objpanel = Screen("Start");
    gui->soundon = Screen("SoundOn");
    gui->soundoff = Screen("SoundOff", false);
    gui->levelselectpanel = Screen("SelectLevel", false);
    gui->loadingSequence = Screen("Loading Sequence", false);
    Ref<SceneObject>* images[] = {&gui->img1, &gui->img2, &gui->img3, &gui->img4, &gui->img5,
                                  &gui->img6, &gui->img7, &gui->img8, &gui->img9, &gui->img10};
    Ref<SceneObject>* levels[] = {&gui->Level1mission, &gui->Level2mission, &gui->Level3mission,
                                  &gui->Level4mission, &gui->Level5mission, &gui->Level6mission,
                                  &gui->Level7mission, &gui->Level8mission, &gui->Level9mission,
                                  &gui->Level10mission};
    for (int i = 0; i < 10; ++i) {
      *images[i] = Screen("Lock" + std::to_string(i + 1), i != 0);
      *levels[i] = Screen("Level" + std::to_string(i + 1) + "Page", false);
    }
    for (int n = 1; n <= 7; ++n) Screen("Mission" + std::to_string(n) + "Briefing");
    Ref<SceneObject>* trios[5][3] = {
        {&gui->missionbreifing6Easy, &gui->missionbreifing6Medium, &gui->missionbreifing6hard},
        {&gui->missionbreifing7easy, &gui->missionbreifing7medium, &gui->missionbreifing7hard},
        {&gui->missionbreifing8easy, &gui->missionbreifing8medium, &gui->missionbreifing8hard},
        {&gui->missionbreifing9easy, &gui->missionbreifing9medium, &gui->missionbreifing9hard},
        {&gui->missionbreifing10easy, &gui->missionbreifing10medium, &gui->missionbreifing10hard}};
    for (int l = 0; l < 5; ++l)
      for (int d = 0; d < 3; ++d)
        *trios[l][d] = Screen("Trio" + std::to_string(l + 6) + "-" + std::to_string(d), l == 0);
    return gui;
  }

  // A mission scene's controller on "UI Root", with the in-mission screens, the gunship's and
  // the music's sounds and the touch controls.
  AllGUI* Mission(const std::string& scene = "Sea") {
    runtime.scenes().SetActive(runtime.scenes().ByName(scene)->index);
    Build("UI Root");
    SceneObject* camera = Screen("Camera");
    Screen("Pause", true, camera)->transform().SetLocalPosition({kOff, 0, 0});
    Screen("Exit Game1", true, camera)->transform().SetLocalPosition({kOff, 0, 0});
    gui->exitpanel = Screen("Exit Game1 window");
    gui->objpanel = Screen("Briefing");
    for (auto* f : {&gui->guibuttons, &gui->healthbar, &gui->subcontrolss, &gui->touchablecontrol,
                    &gui->pausebutton})
      *f = Screen("hud" + std::to_string(f - &gui->guibuttons));
    gui->pausepanel = Screen("PausePanel", false);
    gui->leevelcomplete = Screen("Complete", false);
    gui->leevelfailed = Screen("Failed", false);
    gui->Level2mission = Screen("Next", false);
    gui->soundon = Screen("SoundOn");
    gui->soundoff = Screen("SoundOff", false);
    gunshipSound = Sound("Player");
    touch = CreateObject("_Touch Controller")->AddComponent<TouchControls>();
    return gui;
  }

  AudioSource* Sound(const std::string& object) {
    auto* source = CreateObject(object)->AddComponent<AudioSource>();
    source->clip = Assets::RegisterClip(object + " loop", 10);
    source->loop = true;
    source->Play();
    return source;
  }

  void Back() {
    InputOverride o;
    o.back = true;
    input->SetOverride(o);
    Frames(2);
  }

  static bool On(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
  static float X(const SceneObject* o) { return o->transform().localPosition().x; }
  SceneObject* Find(const std::string& name) const { return root->transform().Find(name); }

  static constexpr float kOff = 2000;
  InputSystem* input = nullptr;
  SceneObject* root = nullptr;
  AllGUI* gui = nullptr;
  AudioSource* music = nullptr;
  AudioSource* gunshipSound = nullptr;
  TouchControls* touch = nullptr;

 private:
  void Build(const std::string& name) {
    music = Sound("Music Audio");
    root = CreateObject(name);
    gui = root->AddComponent<AllGUI>();
  }
};

}  // namespace sky::test

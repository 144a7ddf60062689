// The combat overlays (crosshair, markers, lock, alarms) stand down behind the classic
// campaign's own panels as they do behind the mission scene's.
#include "game/classic_gui/all_gui.h"
#include "game/player/content_world.h"
#include "game/presentation/overlay_gate.h"

namespace sky::test {
namespace {

struct GateCase {
  GameState state;
  bool shown;
};

class ClassicOverlayGate : public ContentWorld, public ::testing::WithParamInterface<GateCase> {
 protected:
  ~ClassicOverlayGate() override { AllGUI::instance = nullptr; }
};

TEST_P(ClassicOverlayGate, TheOverlaysShowOnlyWhileTheClassicMissionRuns) {
  ASSERT_NE(Gunship({0, 70, 0}), nullptr);
  PlayerControl::LetsGo = true;
  ASSERT_TRUE(CombatOverlaysShown()) << "the gunship flies and no classic screen is up";

  SceneObject* screens = CreateObject("UI Root");
  AllGUI* gui = screens->AddComponent<AllGUI>();
  AllGUI::instance = gui;
  gui->currentState = GetParam().state;
  EXPECT_EQ(CombatOverlaysShown(), GetParam().shown);

  // Classic screens switched off (left in a scene the player has moved on from) rule nothing.
  screens->SetActive(false);
  EXPECT_TRUE(CombatOverlaysShown());
}

INSTANTIATE_TEST_SUITE_P(States, ClassicOverlayGate,
                         ::testing::Values(GateCase{GameState::InGame, true},
                                           GateCase{GameState::Pause, false},
                                           GateCase{GameState::PreState, false},
                                           GateCase{GameState::Fail, false},
                                           GateCase{GameState::Complete, false},
                                           GateCase{GameState::Exit, false}));

}  // namespace
}  // namespace sky::test

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/replay/replay_file.h"
#include "platform/replay.h"

namespace sky {

// Records the fights of a run and plays recordings back. Every scene load takes a snapshot of
// where the run stands (random numbers, clocks, stored keys, class-wide values, the screen);
// when the scene's fight begins (Replay::BeginFight), its frames from the load on are kept:
// their length, time scale, screen and input, the notes made before and during each, and the
// gunship's position after each second of fight time. The fight's file is written to the
// replays folder when its scene goes or the run ends, named by date, fight and outcome; the
// newest `keep` files stay. Must come after the input system in the frame order.
//
// Playing back, the system puts the recording's snapshot in place as the scene loads, hands
// each frame's input to the input system in place of the devices (PrepareFrame, between
// frames), does the notes made between frames again through the fight, and compares the
// notes, checkpoints and outcome with the recording's.
class ReplaySystem : public EngineSystem {
 public:
  static constexpr int kKeep = 50;
  // A scene whose fight has not begun after this many frames has none.
  static constexpr int kFightStartFrames = 600;

  struct Options {
    std::filesystem::path folder;  // <data folder>/replays
    std::filesystem::path content;  // the content folder, for the files' names
    bool record = true;
    int keep = kKeep;
  };
  explicit ReplaySystem(Options options) : options_(std::move(options)) {}
  ~ReplaySystem() override;

  static ReplaySystem* Find();

  // Something of the engine's own that a fight finds as its scene loads and that the scene's
  // objects do not rebuild (the ad networks' loads, carried in from the menu): `capture` gives
  // it for the recording; on playback `beforeWake` gets it back as the scene loads, before its
  // objects wake, and `afterWake` once they have, before the first frame (either may be empty).
  struct Carried {
    std::string name;
    std::function<nlohmann::json()> capture;
    std::function<void(const nlohmann::json&)> beforeWake, afterWake;
  };
  void Carry(Carried carried) { carried_.push_back(std::move(carried)); }

  // From the next scene load on, plays `recording` back; with a folder, also records the fight
  // played into it (nothing is pruned there).
  void Play(ReplayRecording recording, std::filesystem::path recordInto = {});
  // Before each frame of a playback: the frame's length, or null when the recording is done.
  std::optional<float> PrepareFrame();

  void BeginFrame() override;
  void EndFrame() override;
  void SceneEnding() override;
  void SceneStarting(int buildIndex) override;

  // What the platform calls give.
  void BeginFight(Replay::Fight fight);
  void Outcome(std::string_view outcome, double seconds);
  void Note(std::string_view note);
  bool playing() const { return playback_.has_value(); }
  // On playback, during a frame: the recorded frame being played, else null.
  const ReplayFrame* frameBeingPlayed() const;
  size_t framesPlayed() const { return played_; }
  // The playback differs from its recording: `what`, unless an earlier difference was found.
  void Mismatch(std::string what) { Differ(std::move(what)); }

  // A chance of the engine's own that decides a fight (an ad network filling a request): noted
  // as "<what> yes" or "<what> no" while recording; on playback the recorded answer of the same
  // frame is taken in place of `live`. Without a replay system, `live`.
  static bool Decide(std::string_view what, bool live);
  // An outcome of the engine's own ("ad video completed"), noted as the game's notes are.
  static void Record(std::string_view note);

  // How a playback compares with its recording so far: "recorded mission 0 won after 219.2 s,
  // replayed won after 219.2 s: match", or "...: MISMATCH at " the first difference (a
  // checkpoint, the notes of a frame, the frames played, the outcome).
  struct Verdict {
    bool match = false;
    std::string line;
  };
  Verdict verdict() const;
  // Writes the fight being recorded now, if there is one.
  void Finish();
  // The files written, newest last.
  const std::vector<std::filesystem::path>& written() const { return written_; }

 private:
  void TakeSnapshot(int buildIndex);
  void PutSnapshot();
  // What the recording carried, to `Carried::beforeWake` or `afterWake`.
  void PutCarried(bool woken);
  void Prune() const;
  std::string FileName() const;
  nlohmann::json ContentFiles(int buildIndex) const;
  void Differ(std::string what);
  double FightTime() const;
  // The outcome's time, or for an undecided fight how long it has run.
  double OutcomeTime() const;

  Options options_;
  std::vector<Carried> carried_;
  // The scene loaded last and where the run stood then.
  nlohmann::json snapshot_ = nullptr;
  double sceneStart_ = 0;
  int sceneIndex_ = -1;
  int sceneFrames_ = 0;
  // The fight being recorded.
  bool recording_ = false;
  std::optional<Replay::Fight> fight_;
  ReplayFrameWriter frames_;
  ReplayFrame frame_;
  bool inFrame_ = false;
  std::vector<std::string> between_;
  std::vector<ReplayCheckpoint> checkpoints_;
  int nextCheckpoint_ = 1;
  std::string outcome_ = "unfinished";
  double outcomeTime_ = 0;
  std::vector<std::filesystem::path> written_;
  // Playing back.
  std::optional<ReplayRecording> playback_;
  bool snapshotPut_ = false;
  size_t played_ = 0;  // frames handed out
  size_t checkpoint_ = 0;
  std::string mismatch_;
  int decided_ = 0;  // decisions taken from the recording in this frame
};

}  // namespace sky

/*
 * Has the game binary record fights headless, then plays the recordings back in runs of their own
 * and judges them by exit code and printed text: 0 for a match, 1 for a mismatch, 2 for a
 * recording that is refused. A test first makes its recording in the data folder, lists what was
 * left there and hands a file or a folder to the playback. Some tests change the recording, or the
 * content it was made on, in between, to see that the difference is reported. Much of the setup
 * clears the replay folder first, because the checks count the files in it.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "e2e_fixture.h"
#include "engine/replay/replay_file.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// "2026-12-25_06-11-52" and then `rest`.
bool DatedName(const std::string& name, const std::string& rest) {
  // Each 'd' stands for one digit and the other characters for themselves. The length is compared
  // first, which keeps the substr and the indexing below in range. Only the shape is checked, not
  // the calendar: "9999-99-99_99-99-99" would pass.
  const std::string shape = "dddd-dd-dd_dd-dd-dd";
  if (name.size() != shape.size() + rest.size() || name.substr(shape.size()) != rest) return false;
  for (size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i])
      return false;
  return true;
}

// The playback's line says `fight` ended as `outcome` after the same time, recorded and
// replayed, and that they match.
void ExpectMatch(const std::string& line, const std::string& fight, const std::string& outcome) {
  // `fight` and `outcome` have to be spelled as the game prints them, for example "mission 0" and
  // "won", which gives ": recorded mission 0 won after ".
  const std::string recorded = ": recorded " + fight + " " + outcome + " after ";
  const size_t at = line.find(recorded);
  // A failed ASSERT leaves only this helper, and the calling test goes on. It has to come before
  // the sscanf, which starts reading at an offset computed from `at`.
  ASSERT_NE(at, std::string::npos) << line;
  double before = -1, after = -2;
  // Fifteen characters and the closing zero fill the array, hence the width in %15s. The outcome
  // becomes part of the format string, so it must not contain a percent sign.
  char tail[16] = {};
  const std::string format = "%lf s, replayed " + outcome + " after %lf s: %15s";
  ASSERT_EQ(std::sscanf(line.c_str() + at + recorded.size(), format.c_str(), &before, &after, tail), 3)
      << line;
  // Exact equality is right here: both numbers are read back from printed text, so they are equal
  // when the game printed the same time twice.
  EXPECT_EQ(before, after) << line;
  EXPECT_STREQ(tail, "match") << line;
  EXPECT_EQ(line.back(), '\n');
  // Together with the newline at the end, this means that the playback printed this single line
  // and nothing before or after it.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

// Fights recorded by the game itself, in the data folder of each test.
class ReplayTest : public EndToEndTest {
 protected:
  // Plays mission `level` headless (flown by the human-limited autopilot, or by nobody) and
  // returns the one recording it left.
  fs::path Record(int level, bool flown, const std::vector<std::string>& more = {}) {
    // No --frames limit is given, so the run lasts until the game itself ends it. `more` goes last
    // and can add options such as --content.
    std::vector<std::string> args = {"--headless", "--level", std::to_string(level),
                                     "--data-dir", dataDir_.string()};
    if (flown) args.insert(args.end(), {"--autopilot", "human"});
    args.insert(args.end(), more.begin(), more.end());
    const RunResult r = Binary(args);
    // Exit code 0 is expected of a lost mission as well, so callers learn the outcome from the
    // file's name. These are EXPECTs because ASSERT cannot be used in a function that returns a
    // value; with no file, the result is an empty path.
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<fs::path> files = Recordings();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.back();
  }

  // Sorted by path, because a directory is listed in no particular order. The names begin with the
  // date and time, so the oldest recording comes first and the newest last.
  std::vector<fs::path> Recordings() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code passed in, a replay folder that does not exist gives an empty list
    // instead of an exception. Tests rely on this when nothing was recorded.
    for (const auto& e : fs::directory_iterator(dataDir_ / "replays", ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  // `file` may also be a folder of recordings. The test's data folder is not passed along unless
  // `more` names it.
  RunResult Replay(const fs::path& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless", "--replay", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    return Binary(args);
  }
};

TEST_F(ReplayTest, AWonAndALostFightPlayBackToTheirRecordedEnds) {
  const fs::path won = Record(0, true);
  EXPECT_TRUE(DatedName(won.filename().string(), "_mission-0_won.replay")) << won;
  const RunResult r = Replay(won);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  ExpectMatch(r.out, "mission 0", "won");

  // Record expects exactly one file, so the won fight's recording has to go before the next one is
  // made.
  fs::remove_all(dataDir_ / "replays");
  const fs::path lost = Record(2, false);
  EXPECT_NE(lost.filename().string().find("_mission-2_lost.replay"), std::string::npos) << lost;
  const RunResult l = Replay(lost);
  EXPECT_EQ(l.code, 0) << l.out << l.err;
  EXPECT_NE(l.out.find("recorded mission 2 lost after"), std::string::npos) << l.out;
  EXPECT_NE(l.out.find(": match\n"), std::string::npos) << l.out;
}

TEST_F(ReplayTest, AFightReachedThroughTheMenuAndFlownWithTheKeysPlaysBackTheSame) {
  // As a player comes to it: the menu's mission list, the loading panel, the briefing closed
  // with Return, then the keys of the controls: forward and nose down, a turn with the gun,
  // rockets, a pause with Escape and Escape again (which closes the ad the pause brought up, or
  // resumes). The session ends with the fight undecided.
  const std::string script = Write("flight.json", R"({"scene": "main menu", "frames": 1500,
    "seed": 3, "steps": [
      {"frame": 30, "call": "MainMenuManager", "method": "LevelFunc", "arg": 0},
      {"frame": 400, "input": {"keys": {"return": true}}},
      {"frame": 402, "input": {"keys": {"return": false}}},
      {"frame": 420, "input": {"keys": {"w": true, "up": true}}},
      {"frame": 600, "input": {"keys": {"j": true, "up": false, "left": true}}},
      {"frame": 800, "input": {"keys": {"left": false, "k": true}}},
      {"frame": 900, "input": {"keys": {"escape": true}}},
      {"frame": 902, "input": {"keys": {"escape": false}}},
      {"frame": 960, "input": {"keys": {"escape": true}}},
      {"frame": 962, "input": {"keys": {"escape": false}}}]})");
  const RunResult s = Binary({"--headless", "--script", script, "--data-dir", dataDir_.string()});
  ASSERT_EQ(s.code, 0) << s.err;
  const std::vector<fs::path> files = Recordings();
  ASSERT_EQ(files.size(), 1u) << "the menu is no fight";
  std::string error;
  const std::optional<ReplayRecording> r = ReplayFile::Read(files[0], error);
  ASSERT_TRUE(r) << error;
  // The script presses Escape twice, but only the first press may count as "button Pause". The
  // comparison yields 0 or 1, which is added up over the notes of each frame.
  int pauses = 0;
  for (const ReplayFrame& f : r->frames)
    for (const std::string& n : f.during) pauses += n == "button Pause";
  EXPECT_EQ(pauses, 1) << "the buttons pressed are noted";
  const RunResult p = Replay(files[0]);
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  ExpectMatch(p.out, "mission 0", "unfinished");
}

TEST_F(ReplayTest, AScriptedFightPlaysBackItsStepsAndDiffersWithoutThem) {
  // A session that closes the briefing and hands the gunship to the autopilot by calls, as
  // tests and bots do: the steps are part of the recording and are done again on playback.
  const std::string script = Write("steps.json", R"({"scene": "GamePlay", "frames": 900,
    "steps": [
      {"frame": 5, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
      {"frame": 6, "call": "Player", "component": "Autopilot", "method": "Engage"},
      {"frame": 7, "prefs": {"Medkits": 1}}]})");
  const RunResult s = Binary({"--headless", "--script", script, "--data-dir", dataDir_.string()});
  ASSERT_EQ(s.code, 0) << s.err;
  const std::vector<fs::path> files = Recordings();
  ASSERT_EQ(files.size(), 1u);
  const RunResult p = Replay(files[0]);
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  ExpectMatch(p.out, "mission 0", "unfinished");

  // The same recording without the call that closed the briefing.
  std::string error;
  std::optional<ReplayRecording> r = ReplayFile::Read(files[0], error);
  ASSERT_TRUE(r) << error;
  // erase_if returns how many notes it removed. Exactly one must go: with none the recording would
  // be unchanged, and with more the mismatch could come from something else. The "script " prefix
  // picks out the scripted steps from notes such as "button Pause".
  int dropped = 0;
  for (ReplayFrame& f : r->frames)
    dropped += static_cast<int>(std::erase_if(f.during, [](const std::string& n) {
      return n.starts_with("script ") && n.find("GamePlayFun") != std::string::npos;
    }));
  ASSERT_EQ(dropped, 1);
  const fs::path without = base_ / "without.replay";
  ASSERT_TRUE(ReplayFile::Write(without, ReplayFile::Encode(*r), error)) << error;
  const RunResult w = Replay(without);
  EXPECT_EQ(w.code, 1) << w.out << w.err;
  // The removed call was scripted for frame 5, and the playback has to name that same frame, not a
  // later one where the fight has drifted apart.
  EXPECT_NE(w.out.find("MISMATCH at during frame 5"), std::string::npos) << w.out;
}

TEST_F(ReplayTest, AFightRevivedByAVideoAskedForInTheMenuPlaysBackTheSame) {
  // The gunship is left to the enemies with one point of health, and the lost fight takes a
  // video (the player's ad settings make videos short): revived, it goes on. The ads it finds
  // come from the menu, where a fresh start at the fight would find none: in the first case
  // the video has loaded there (loads take 20 s; the loading panel's card is closed), in the
  // second the fight starts before the menu's first request for one.
  struct Case {
    const char* name;
    const char* ads;
    const char* steps;
  };
  // In both cases Escape comes 250 frames after WatchAds (6600 to 6850, 3000 to 3250). At sixty
  // frames a second that is a little over four seconds, longer than the 3 second video.
  const Case cases[] = {
      {"the video loaded in the menu", R"({"first": {"readySeconds": 20}, "videoSeconds": 3})",
       R"("frames": 7000, "steps": [
      {"frame": 2900, "call": "MainMenuManager", "method": "LevelFunc", "arg": 0},
      {"frame": 3500, "input": {"keys": {"escape": true}}},
      {"frame": 3502, "input": {"keys": {"escape": false}}},
      {"frame": 3800, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
      {"frame": 3810, "setClass": "GlobalGameState", "field": "myhealth", "value": 1},
      {"frame": 6600, "call": "GameManager", "method": "GamePlayFun", "arg": "WatchAds"},
      {"frame": 6850, "input": {"keys": {"escape": true}}},
      {"frame": 6852, "input": {"keys": {"escape": false}}}])"},
      {"the menu's first request still to come", R"({"videoSeconds": 3})",
       R"("frames": 3400, "steps": [
      {"frame": 30, "call": "MainMenuManager", "method": "LevelFunc", "arg": 0},
      {"frame": 420, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
      {"frame": 430, "setClass": "GlobalGameState", "field": "myhealth", "value": 1},
      {"frame": 3000, "call": "GameManager", "method": "GamePlayFun", "arg": "WatchAds"},
      {"frame": 3250, "input": {"keys": {"escape": true}}},
      {"frame": 3252, "input": {"keys": {"escape": false}}}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole data folder goes, so the second case starts without the first one's progress and
    // recordings. It is then created again because ads.json has to be in it before the game
    // starts.
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    WriteText(dataDir_ / "ads.json", c.ads);
    // The script is joined from pieces: the opening ends in a comma, `steps` brings the "frames"
    // and "steps" members without braces of its own, and the last "}" closes the object.
    const std::string script = Write("video.json", std::string(R"({"scene": "main menu",
      "seed": 3, "print": {"fields": ["GameManager:GameManager.isFail"]}, )") + c.steps + "}");
    const RunResult s = Binary({"--headless", "--script", script, "--data-dir", dataDir_.string()});
    ASSERT_EQ(s.code, 0) << s.err;
    // Shows that the revive really happened. Without it, a fight that stayed lost could still play
    // back to the same end and prove nothing about videos.
    EXPECT_EQ(Report(s)["fields"]["GameManager:GameManager.isFail"], false) << s.out;
    const std::vector<fs::path> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].filename().string().find("_mission-0_unfinished"), std::string::npos)
        << "a revived fight is undecided again: " << files[0];
    std::string error;
    const std::optional<ReplayRecording> r = ReplayFile::Read(files[0], error);
    ASSERT_TRUE(r) << error;
    std::vector<std::string> notes;
    // The notes of all frames are put in one list, since it matters that the button and the
    // finished video were noted, not in which frame.
    for (const ReplayFrame& f : r->frames) notes.insert(notes.end(), f.during.begin(), f.during.end());
    for (const char* note : {"button WatchAds", "ad first video completed"})
      EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << note;

    const RunResult p = Replay(files[0]);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    ExpectMatch(p.out, "mission 0", "unfinished");
  }
}

TEST_F(ReplayTest, ABossFightIsRecordedAndPlaysBackTheSame) {
  const RunResult r = Binary({"--headless", "--boss", "0", "--autopilot", "human", "--data-dir",
                              dataDir_.string()});
  // The boss may win or lose this fight, and either code is accepted; any other means that the run
  // itself failed.
  ASSERT_EQ(r.code == 0 || r.code == 1, true) << r.err;
  const std::vector<fs::path> files = Recordings();
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(name.ends_with("_boss-0_won.replay") || name.ends_with("_boss-0_lost.replay")) << name;
  // The outcome is not known beforehand, so ExpectMatch cannot be used; the exit code says whether
  // the playback matched.
  const RunResult p = Replay(files[0]);
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_NE(p.out.find("recorded boss 0 "), std::string::npos) << p.out;
}

TEST_F(ReplayTest, AClassicMissionWonAndLostIsRecordedAndPlaysBackTheSame) {
  // Reached as a player reaches it: the classic screens, the mission's card, the loading
  // scene, the mission's own opening panel closed, then flown by the human-limited pilot or
  // by nobody.
  for (const bool flown : {true, false}) {
    SCOPED_TRACE(flown ? "won" : "lost");
    fs::remove_all(dataDir_);
    std::vector<std::string> args = {"--headless", "--classic", "1", "--data-dir", dataDir_.string()};
    if (flown) args.insert(args.end(), {"--autopilot", "human"});
    const RunResult r = Binary(args);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::vector<fs::path> files = Recordings();
    ASSERT_EQ(files.size(), 1u) << "the menu and the loading scene are no fight";
    const std::string outcome = flown ? "won" : "lost";
    EXPECT_TRUE(DatedName(files[0].filename().string(), "_classic-1_" + outcome + ".replay"))
        << files[0];
    std::string error;
    const std::optional<ReplayRecording> rec = ReplayFile::Read(files[0], error);
    ASSERT_TRUE(rec) << error;
    std::vector<std::string> between;
    // This press is looked for in `before`, while the other tests find their buttons in `during`.
    // The note carries the button's name exactly as the game spells it, so the odd spelling has to
    // stay.
    for (const ReplayFrame& f : rec->frames) between.insert(between.end(), f.before.begin(), f.before.end());
    EXPECT_NE(std::find(between.begin(), between.end(), "button objfuntion"), between.end())
        << "the opening panel closed is noted";
    const RunResult p = Replay(files[0]);
    EXPECT_EQ(p.code, 0) << p.out << p.err;
    ExpectMatch(p.out, "classic 1", outcome);
  }
}

TEST_F(ReplayTest, FightsPlayedOneAfterAnotherInOneRunEachPlayBackTheSame) {
  // The first fights of the campaign in one run, each after the menu and the fights before it;
  // each recording plays back alone, from its own start, to the same end.
  const RunResult r = Binary({"--headless", "--campaign", "--autopilot", "--frames", "40000",
                              "--data-dir", dataDir_.string()});
  // The frame limit ends the run before the campaign is through, which gives exit code 1. The
  // fights finished by then are what this test needs, at least five of them.
  ASSERT_EQ(r.code, 1) << "the campaign is cut short" << r.out << r.err;
  ASSERT_GE(Recordings().size(), 5u) << r.out;
  const RunResult p = Replay(dataDir_ / "replays", {"--jobs", "3"});
  EXPECT_EQ(p.code, 0) << p.out << p.err;
  EXPECT_EQ(p.out.find("MISMATCH"), std::string::npos) << p.out;
}

TEST_F(ReplayTest, PlayingBackNeverTouchesSavedProgress) {
  const fs::path won = Record(1, true);
  // Read after the recording run, which writes progress of its own. The playback is then given the
  // same data folder, so that it would have the chance to change the file.
  const std::string progress = ReadText(dataDir_ / "prefs.json");
  // If nothing could be read, two empty texts would compare equal below and the test would show
  // nothing.
  ASSERT_NE(progress, "");
  const RunResult r = Replay(won, {"--data-dir", dataDir_.string()});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(ReadText(dataDir_ / "prefs.json"), progress);
  EXPECT_EQ(Recordings().size(), 1u) << "a playback records nothing";
}

TEST_F(ReplayTest, AChangedInputIsCaughtAtTheFirstCheckpointThatDiffers) {
  const fs::path won = Record(0, true);
  std::string error;
  std::optional<ReplayRecording> r = ReplayFile::Read(won, error);
  ASSERT_TRUE(r) << error;
  // Some seconds in, while the pilot turns, the steering of one frame is different: one byte
  // of its x (a full turn becomes half of one).
  size_t at = 300;
  while (at < r->frames.size() && std::fabs(r->frames[at].input.steer.x) < 0.9f) ++at;
  // The search can run off the end when the pilot never turns hard after frame 300; the line below
  // would then read past the last frame.
  ASSERT_LT(at, r->frames.size());
  float& x = r->frames[at].input.steer.x;
  unsigned char bytes[4];
  std::memcpy(bytes, &x, 4);
  // In a little-endian float this is the lowest bit of the exponent, so the value is halved or
  // doubled: 1.0 (3F800000) becomes 0.5 (3F000000), while 0.95 would become 1.9. Either way the
  // steering differs clearly.
  bytes[2] ^= 0x80;
  std::memcpy(&x, bytes, 4);
  const fs::path changed = base_ / "changed.replay";
  // Encoded anew from the changed frames, so the file is well formed and gets played: the expected
  // code is 1, a mismatch, and not 2, a refusal.
  ASSERT_TRUE(ReplayFile::Write(changed, ReplayFile::Encode(*r), error)) << error;
  const RunResult p = Replay(changed);
  EXPECT_EQ(p.code, 1) << p.out << p.err;
  const std::string said = "MISMATCH at the checkpoint after frame ";
  const size_t where = p.out.find(said);
  ASSERT_NE(where, std::string::npos) << p.out;
  unsigned long frame = 0;
  double seconds = -1;
  ASSERT_EQ(std::sscanf(p.out.c_str() + where + said.size(), "%lu (%lf s): recorded (", &frame,
                        &seconds),
            2)
      << p.out;
  // The input up to the changed frame is as recorded, so the first checkpoint to differ must lie
  // after it.
  EXPECT_GT(frame, at);
  EXPECT_NE(p.out.find("), replayed ("), std::string::npos) << p.out;
}

TEST_F(ReplayTest, UnreadableForeignAndOtherContentRecordingsAreRefused) {
  const fs::path content = base_ / "content";
  // The test edits a template later, so it records and plays on a copy and leaves the source tree
  // alone.
  fs::copy(Content(), content, fs::copy_options::recursive);
  const fs::path lost = Record(0, false, {"--content", content.string()});
  const std::string whole = ReadText(lost);

  const fs::path cut = base_ / "cut.replay";
  WriteText(cut, whole.substr(0, whole.size() / 2));
  const RunResult c = Replay(cut, {"--content", content.string()});
  EXPECT_EQ(c.code, 2);
  unsigned long offset = 0;
  const size_t named = c.out.find("cut.replay: offset ");
  ASSERT_NE(named, std::string::npos) << c.out;
  EXPECT_EQ(std::sscanf(c.out.c_str() + named, "cut.replay: offset %lu: ", &offset), 1) << c.out;
  // The offset says where reading stopped, so it cannot lie beyond the half that was kept.
  EXPECT_LE(offset, whole.size() / 2);

  std::string damaged = whole;
  // One flipped bit and the same length, so it is the damage that must be noticed, not a missing
  // end.
  damaged[whole.size() / 3] ^= 0x10;
  const fs::path bad = base_ / "bad.replay";
  WriteText(bad, damaged);
  const RunResult d = Replay(bad, {"--content", content.string()});
  EXPECT_EQ(d.code, 2);
  EXPECT_NE(d.out.find("bad.replay: offset "), std::string::npos) << d.out;

  const RunResult f = Replay(content / "scenes" / "build.json", {"--content", content.string()});
  EXPECT_EQ(f.code, 2);
  EXPECT_NE(f.out.find("build.json: offset 0: not a Skyfang replay"), std::string::npos) << f.out;

  // One template the fight loads, changed by a byte.
  const fs::path drone = content / "templates" / "bullet_enemy.json";
  std::string text = ReadText(drone);
  ASSERT_NE(text, "");
  // A space after the JSON changes nothing in what it describes. The refusal must therefore come
  // from comparing the file's contents as they are, not what they mean.
  WriteText(drone, text + " ");
  const RunResult o = Replay(lost, {"--content", content.string()});
  EXPECT_EQ(o.code, 2) << o.out;
  EXPECT_NE(o.out.find("the content has changed since it was recorded (templates/bullet_enemy.json)"),
            std::string::npos)
      << o.out;
  // The source tree still holds what the copy held when it was recorded.
  EXPECT_EQ(Replay(lost).code, 0);
}

TEST_F(ReplayTest, ARerecordingPlaysTheInputOnTodaysContentAndKeepsTheFreshFightBesideIt) {
  const fs::path content = base_ / "content";
  fs::copy(Content(), content, fs::copy_options::recursive);
  const fs::path won = Record(0, true, {"--content", content.string()});
  const fs::path kept = base_ / "kept" / "mission-0_won.replay";
  fs::create_directories(kept.parent_path());
  fs::copy_file(won, kept);
  // A template the fight loads changes: the recording is refused, the rerecording plays it.
  const fs::path bullet = content / "templates" / "bullet_enemy.json";
  WriteText(bullet, ReadText(bullet) + "\n");
  // Makes sure that the changed template really gets the recording refused; otherwise the
  // rerecording below would have nothing to overcome.
  ASSERT_EQ(Replay(kept, {"--content", content.string()}).code, 2);

  const RunResult r = Binary({"--headless", "--rerecord", kept.string(), "--content",
                              content.string()});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("recorded again as " + kept.parent_path().string() + "/"),
            std::string::npos)
      << r.out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kept.parent_path())) files.push_back(e.path());
  ASSERT_EQ(files.size(), 2u) << "the recording and the fresh one beside it";
  // The folder is listed in no particular order, so the fresh file is the one that is not `kept`.
  // Its name is checked without an outcome, since the fight may end differently on changed
  // content.
  const fs::path fresh = files[0] == kept ? files[1] : files[0];
  EXPECT_NE(fresh.filename().string().find("_mission-0_"), std::string::npos) << fresh;
  EXPECT_EQ(ReadText(kept), ReadText(won)) << "the old recording stays as it was";
  const RunResult again = Replay(fresh, {"--content", content.string()});
  EXPECT_EQ(again.code, 0) << again.out << again.err;
}

TEST_F(ReplayTest, AFolderPlaysInSeveralProcessesWithALineEachAndATotal) {
  const fs::path lost = Record(0, false);
  const fs::path folder = base_ / "many";
  fs::create_directories(folder);
  // The same recording under two names gives two matches, the text file with the .replay ending
  // gives one refusal, and notes.txt must not be counted at all.
  fs::copy_file(lost, folder / "a.replay");
  fs::copy_file(lost, folder / "b.replay");
  WriteText(folder / "c.replay", "not a recording");
  WriteText(folder / "notes.txt", "left alone");
  const RunResult r = Binary({"--headless", "--replay", folder.string(), "--jobs", "3"});
  // One refused file makes the whole run exit with 2, although the other two match.
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  std::istringstream lines(r.out);
  std::string a, b, c, total, extra;
  std::getline(lines, a);
  std::getline(lines, b);
  std::getline(lines, c);
  std::getline(lines, total);
  // The lines are read in order of the file names, even though three processes play them. A fifth
  // line would mean that notes.txt was taken for a recording.
  EXPECT_FALSE(std::getline(lines, extra)) << r.out;
  EXPECT_NE(a.find("a.replay: recorded mission 0 lost"), std::string::npos) << a;
  EXPECT_NE(a.find(": match"), std::string::npos) << a;
  EXPECT_NE(b.find("b.replay: recorded mission 0 lost"), std::string::npos) << b;
  EXPECT_NE(c.find("c.replay: offset 0: not a Skyfang replay"), std::string::npos) << c;
  EXPECT_EQ(total, "3 replays: 2 match, 0 mismatch, 1 refused");
}

TEST_F(ReplayTest, TheLastFiftyAreKeptAndASettingTurnsRecordingOff) {
  fs::create_directories(dataDir_ / "replays");
  // 10 + i runs from 10 to 59, two digits throughout, so sorting by name is also sorting by time.
  for (int i = 0; i < 50; ++i)
    WriteText(dataDir_ / "replays" / ("2000-01-01_00-00-" + std::to_string(10 + i) +
                                      "_mission-0_lost.replay"),
              "old");
  const RunResult r = Binary({"--headless", "--level", "0", "--data-dir", dataDir_.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<fs::path> kept = Recordings();
  // Fifty old files and the new one make 51, so one has to go. It is the oldest, ending in 10,
  // which leaves the one ending in 11 in front and the new recording last.
  ASSERT_EQ(kept.size(), 50u);
  EXPECT_EQ(kept.front().filename(), "2000-01-01_00-00-11_mission-0_lost.replay");
  EXPECT_NE(kept.back().filename().string().rfind("2000", 0), 0u) << kept.back();

  // Cleared so that whatever is found afterwards can only come from the run with recording turned
  // off.
  fs::remove_all(dataDir_ / "replays");
  WriteText(dataDir_ / "settings.json", R"({"replay.record": 0})");
  ASSERT_EQ(Binary({"--headless", "--level", "0", "--data-dir", dataDir_.string()}).code, 0);
  EXPECT_TRUE(Recordings().empty());
}

}  // namespace
}  // namespace sky::test

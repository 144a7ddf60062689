/*
 * Takes each scene through the same steps: SceneStarting closes the previous recording, puts a
 * playback's snapshot in place once and captures a new one; then frames are opened by BeginFrame,
 * gather notes and are closed by EndFrame; Finish encodes the result and writes it. On playback
 * PrepareFrame must run before BeginFrame. It advances played_, so until the next call the
 * recorded frame in hand is at index played_ - 1, which EndFrame, Decide and frameBeingPlayed rely
 * on. Differences found on the way go through Differ, and verdict() turns the first of them into
 * the result.
 */
#include "engine/replay/replay_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/base/files_read.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/screen_size.h"
#include "platform/log.h"

namespace sky {
namespace {

// One registration of class-wide values. TakeSnapshot merges the captures into one object by name,
// so a name used by two registrations would keep only the later value; each `restore` is given the
// whole merged map, not just its own part.
struct StartValues {
  std::function<Value::Map()> capture;
  std::function<void(const Value::Map&)> restore;
};

// Being local to the function, the list is built on the first call, so a registration made from
// another source file's static initializer finds it ready whatever order the files are initialized
// in.
std::vector<StartValues>& Registered() {
  static std::vector<StartValues> registered;  // filled while the program loads
  return registered;
}

// Kinds other than these four are stored as null, which FromJson turns back into an empty Value.
nlohmann::json ToJson(const Value& v) {
  if (const auto* b = std::get_if<bool>(&v.v)) return *b;
  if (const auto* i = std::get_if<int64_t>(&v.v)) return *i;
  if (const auto* d = std::get_if<double>(&v.v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v.v)) return *s;
  return nullptr;
}

Value FromJson(const nlohmann::json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Has to come before is_number(), which is true for integers as well: tested the other way
  // round, a stored 3 would come back as the double 3.0.
  if (j.is_number_integer()) return j.get<int64_t>();
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) return j.get<std::string>();
  return {};
}

std::string Hex(uint64_t h) {
  // Sixteen digits and the closing zero; 255 gives "00000000000000ff", so hashes all have the same
  // length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// For messages only. Checkpoints are compared by SameBits, so two positions that differ can print
// the same three decimals.
std::string Position(Vec3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
  return text;
}

std::string Notes(const std::vector<std::string>& notes) {
  std::string out = "[";
  // A size above 1 means something already follows the bracket, so a comma is due: two notes a and
  // b give ["a", "b"], none gives [].
  for (const std::string& n : notes) out += (out.size() > 1 ? ", \"" : "\"") + n + "\"";
  return out + "]";
}

// The notes a playback must make again: all but the ad networks' fills, which a playback is
// answered from (they are not compared, because a banner asked for in the menu may still be
// loading as the fight starts, and banners are not carried over: they only show). How a card
// went (a video watched to the end, closed) is compared.
std::vector<std::string> Compared(const std::vector<std::string>& notes) {
  std::vector<std::string> out;
  for (const std::string& n : notes)
    if (!n.starts_with("ad ") || !(n.ends_with(" yes") || n.ends_with(" no"))) out.push_back(n);
  return out;
}

// Exact on purpose of a repeatable run: there is no tolerance, 0.0 and -0.0 count as different,
// and a NaN equals the same NaN, unlike with ==.
bool SameBits(Vec3 a, Vec3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Writes a fight still being recorded as the run ends. Finish then asks Runtime::Current() for the
// scene list, so the runtime must still be current here.
ReplaySystem::~ReplaySystem() {
  Finish();
}

ReplaySystem* ReplaySystem::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().System<ReplaySystem>() : nullptr;
}

void ReplaySystem::Play(ReplayRecording recording, std::filesystem::path recordInto) {
  playback_ = std::move(recording);
  // Read before the path is moved from on the next line. Setting `keep` to 0 below turns Prune off
  // for this folder.
  options_.record = !recordInto.empty();
  options_.folder = std::move(recordInto);
  options_.keep = 0;
  snapshotPut_ = false;
  played_ = 0;
  checkpoint_ = 0;
  mismatch_.clear();
}

// Reasons are tried in order: a difference noted during the run, then a playback that stopped
// early, then the outcome. The outcome's time is compared as an exact double, so the line can show
// 219.2 s on both sides and still report a mismatch.
ReplaySystem::Verdict ReplaySystem::verdict() const {
  if (!playback_) return {false, "nothing was played back"};
  const nlohmann::json& start = playback_->start;
  const nlohmann::json& end = playback_->end;
  const nlohmann::json fight = start.value("fight", nlohmann::json::object());
  const std::string name =
      fight.value("kind", std::string("fight")) + " " + std::to_string(fight.value("number", 0));
  const std::string outcome = end.value("outcome", std::string("unfinished"));
  const double time = end.value("time", 0.0);
  const size_t frames = playback_->frames.size();
  std::string mismatch = mismatch_;
  if (mismatch.empty() && played_ < frames)
    mismatch = "the replay stopped after frame " + std::to_string(played_) + " of " +
               std::to_string(frames);
  if (mismatch.empty() && (outcome_ != outcome || OutcomeTime() != time)) mismatch = "the outcome";
  char line[256];
  // snprintf cuts the text at 255 characters; the match or mismatch part is appended outside the
  // buffer and so stays whole.
  std::snprintf(line, sizeof line, "recorded %s %s after %.1f s, replayed %s after %.1f s: ",
                name.c_str(), outcome.c_str(), time, outcome_.c_str(), OutcomeTime());
  return {mismatch.empty(), line + (mismatch.empty() ? "match" : "MISMATCH at " + mismatch)};
}

double ReplaySystem::OutcomeTime() const {
  if (outcome_ == "unfinished" && fight_ && fight_->seconds) return fight_->seconds();
  return outcomeTime_;
}

// Counts from the scene's load, not from BeginFight, because sceneStart_ is the clock reading
// taken with the snapshot.
double ReplaySystem::FightTime() const {
  return Runtime::Current().clock().time() - sceneStart_;
}

void ReplaySystem::TakeSnapshot(int buildIndex) {
  Runtime& runtime = Runtime::Current();
  nlohmann::json s = nlohmann::json::object();
  s["scene"] = buildIndex;
  s["sceneName"] = runtime.scenes().activeName();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
  s["date"] = date;
  // Kept as decimal text, which holds every bit even where a reader takes JSON numbers as doubles;
  // PutSnapshot parses it with stoull.
  s["random"] = std::to_string(Random::Shared().state());
  const Clock::Reading c = runtime.clock().reading();
  // Each element is a pair led by a string, so the JSON library makes an object of the list; the
  // bare numbers of "screen" and "tilt" below become arrays, read back by index.
  s["clock"] = {{"time", c.time},
                {"fixedTime", c.fixedTime},
                {"unscaledTime", c.unscaledTime},
                {"scale", c.scale},
                {"frame", c.frame}};
  s["prefs"] = ActivePrefsStore().ToJson();
  nlohmann::json values = nlohmann::json::object();
  for (const StartValues& r : Registered())
    for (const auto& [name, value] : r.capture()) values[name] = ToJson(value);
  s["values"] = values;
  s["screen"] = {ScreenSize::width(), ScreenSize::height()};
  // A playback starts where its recording did, whatever a fresh start would have found.
  nlohmann::json carried = nlohmann::json::object();
  if (playback_)
    carried = playback_->start.value("carried", carried);
  else
    for (const Carried& k : carried_) carried[k.name] = k.capture();
  s["carried"] = carried;
  // Of what is stored here PutSnapshot gives back only the tilt; the mouse actions are read by
  // PrepareFrame, which passes them on with each frame's input.
  if (const InputSystem* input = InputSystem::Find()) {
    const Handling& h = input->bindings().handling;
    s["settings"] = {{"input.tilt_scale", h.tiltPercent},
                     {"input.stick_scale", h.stickPercent},
                     {"input.invert_nose", h.invertNose ? 1 : 0},
                     {"input.mouse_steer", h.mouseTilts ? "tilt" : "joystick"}};
    const Vec2 tilt = input->emulatedTilt();
    s["tilt"] = {tilt.x, tilt.y};
    nlohmann::json mouse = nlohmann::json::array();
    for (const uint8_t m : input->mouseActions()) mouse.push_back(m);
    s["mouseActions"] = mouse;
  }
  snapshot_ = std::move(s);
  sceneStart_ = c.time;
}

// Needs playback_ to be set. A missing or mistyped entry throws and ends the block: what was put
// before it stays, the rest is skipped, and the playback goes on with the failure noted as a
// difference, so its verdict cannot be a match.
void ReplaySystem::PutSnapshot() {
  const nlohmann::json& s = playback_->start;
  Runtime& runtime = Runtime::Current();
  try {
    Random::Shared().SetState(std::stoull(s.at("random").get<std::string>()));
    const nlohmann::json& c = s.at("clock");
    runtime.clock().SetReading({c.at("time").get<double>(), c.at("fixedTime").get<double>(),
                                c.at("unscaledTime").get<double>(), c.at("scale").get<float>(),
                                c.at("frame").get<int>()});
    ActivePrefsStore().ReplaceWith(s.at("prefs"));
    Value::Map values;
    for (const auto& [name, value] : s.at("values").items()) values.emplace_back(name, FromJson(value));
    for (const StartValues& r : Registered()) r.restore(values);
    const nlohmann::json& screen = s.at("screen");
    ScreenSize::Set(screen.at(0).get<int>(), screen.at(1).get<int>());
    if (InputSystem* input = InputSystem::Find()) {
      const nlohmann::json& tilt = s.at("tilt");
      input->SetEmulatedTilt({tilt.at(0).get<float>(), tilt.at(1).get<float>()});
    }
  } catch (const std::exception& e) {
    Differ(std::string("the start of the fight cannot be read: ") + e.what());
  }
  PutCarried(false);
}

// Called twice for a playback: from PutSnapshot with false, then from PrepareFrame with true
// before the first frame. Entries without a recorded state or without a function for this phase
// are skipped, and each has its own try block so that one failure does not keep the others from
// being put back.
void ReplaySystem::PutCarried(bool woken) {
  const auto recorded = playback_->start.find("carried");
  if (recorded == playback_->start.end() || !recorded->is_object()) return;
  for (const Carried& c : carried_) {
    const auto& put = woken ? c.afterWake : c.beforeWake;
    const auto state = recorded->find(c.name);
    if (!put || state == recorded->end()) continue;
    try {
      put(*state);
    } catch (const std::exception& e) {
      Differ("the start of the fight cannot be read: " + c.name + ": " + e.what());
    }
  }
}

void ReplaySystem::SceneEnding() {
  Finish();
}

void ReplaySystem::SceneStarting(int buildIndex) {
  // Must come first, as writing the old fight uses the snapshot, scene index and frames replaced
  // below. If SceneEnding has already run, recording_ is off and nothing is written twice.
  Finish();
  if (playback_ && !snapshotPut_) {
    // Only the first scene loaded after Play gets the recorded start; later ones go on from where
    // the run stands. The snapshot is put before TakeSnapshot so that a new recording captures the
    // restored state.
    snapshotPut_ = true;
    PutSnapshot();
  }
  TakeSnapshot(buildIndex);
  sceneIndex_ = buildIndex;
  sceneFrames_ = 0;
  // Starts before it is known whether the scene has a fight, since the frames from the load on are
  // wanted; EndFrame gives up if none begins.
  recording_ = options_.record;
  frames_ = {};
  checkpoints_.clear();
  nextCheckpoint_ = 1;
  outcome_ = "unfinished";
  outcomeTime_ = 0;
  fight_.reset();
}

std::optional<float> ReplaySystem::PrepareFrame() {
  if (!playback_ || played_ >= playback_->frames.size()) return std::nullopt;
  // The scene's objects are awake by now, and played_ leaves 0 just below, so this happens once.
  if (played_ == 0 && snapshotPut_) PutCarried(true);
  // The first call hands out index 0 and leaves played_ at 1, which is why frame numbers in
  // messages and checkpoints count from 1.
  const ReplayFrame& f = playback_->frames[played_++];
  if (f.screenWidth > 0 && f.screenHeight > 0) ScreenSize::Set(f.screenWidth, f.screenHeight);
  if (InputSystem* input = InputSystem::Find()) {
    MouseActions mouse{};
    if (const auto m = playback_->start.find("mouseActions");
        m != playback_->start.end() && m->is_array())
      for (size_t i = 0; i < mouse.size() && i < m->size(); ++i)
        mouse[i] = m->at(i).is_number_unsigned() ? m->at(i).get<uint8_t>() : 0;
    input->Play(f.input, mouse);
  }
  // What the run did between frames, done again by the fight.
  between_.clear();
  // With a fight that can act, the note is only performed, and has to reach Note() again, in the
  // same order, for the comparison below to hold. Without one it is copied over and so matches
  // itself.
  for (const std::string& note : f.before) {
    if (fight_ && fight_->act)
      fight_->act(note);
    else
      between_.push_back(note);
  }
  if (between_ != f.before)
    Differ("before frame " + std::to_string(played_) + " the recording has " + Notes(f.before) +
           ", the replay " + Notes(between_));
  // The time scale the frame started with, after what was done between frames and whatever
  // held the clock (a window out of focus).
  Runtime::Current().clock().SetTimeScale(f.timeScale);
  return f.dt;
}

const ReplayFrame* ReplaySystem::frameBeingPlayed() const {
  if (!playback_ || !inFrame_ || played_ == 0 || played_ > playback_->frames.size()) return nullptr;
  return &playback_->frames[played_ - 1];
}

void ReplaySystem::BeginFrame() {
  Runtime& runtime = Runtime::Current();
  frame_ = {};
  // The unscaled length is kept because the time scale is recorded beside it.
  frame_.dt = runtime.clock().unscaledDeltaTime();
  frame_.timeScale = runtime.clock().timeScale();
  frame_.screenWidth = ScreenSize::width();
  frame_.screenHeight = ScreenSize::height();
  if (recording_)
    if (const InputSystem* input = InputSystem::Find()) frame_.input = input->Capture();
  // Takes the notes and empties the list, so a note made between frames belongs to the next frame
  // alone.
  frame_.before = std::exchange(between_, {});
  inFrame_ = true;
  decided_ = 0;
}

void ReplaySystem::EndFrame() {
  inFrame_ = false;
  ++sceneFrames_;
  const SceneObject* gunship = fight_ ? fight_->gunship.get() : nullptr;
  if (playback_ && played_ > 0 && played_ <= playback_->frames.size()) {
    const ReplayFrame& recorded = playback_->frames[played_ - 1];
    if (Compared(recorded.during) != Compared(frame_.during))
      Differ("during frame " + std::to_string(played_) + " the recording has " +
             Notes(Compared(recorded.during)) + ", the replay " + Notes(Compared(frame_.during)));
    const auto& cps = playback_->checkpoints;
    // checkpoint_ is kept across frames, so each checkpoint is handled once. With checkpoints at
    // 61 and 122, frame 61 checks the first and the second waits. One whose number lies behind the
    // current frame, or that finds no gunship, counts as a difference.
    for (; checkpoint_ < cps.size() && cps[checkpoint_].frame <= static_cast<int>(played_);
         ++checkpoint_) {
      const ReplayCheckpoint& c = cps[checkpoint_];
      const Vec3 at = gunship ? gunship->transform().position() : Vec3{};
      if (c.frame == static_cast<int>(played_) && gunship && SameBits(at, c.position)) continue;
      char when[64];
      std::snprintf(when, sizeof when, " (%.1f s)", FightTime());
      Differ("the checkpoint after frame " + std::to_string(c.frame) + when + ": recorded " +
             Position(c.position) + ", replayed " + (gunship ? Position(at) : "no gunship"));
    }
  }
  if (!recording_) return;
  frames_.Add(frame_);
  if (!fight_) {
    // sceneFrames_ already includes this frame: a fight may still begin up to the end of frame
    // 600, and frame 601 stops the recording.
    if (sceneFrames_ > kFightStartFrames) recording_ = false;  // no fight in this scene
    return;
  }
  const double elapsed = FightTime();
  // The frame was added above, so count() is its own number. A long frame makes one checkpoint,
  // not several: going from 0.9 s to 3.2 s stores one at 3.2 and makes 4 the next.
  if (gunship && elapsed >= nextCheckpoint_) {
    checkpoints_.push_back({frames_.count(), gunship->transform().position()});
    nextCheckpoint_ = static_cast<int>(std::floor(elapsed)) + 1;
  }
}

void ReplaySystem::BeginFight(Replay::Fight fight) {
  if (fight_) {
    LogWarning("replay: a second fight began in one scene; the first one is kept");
    return;
  }
  fight_ = std::move(fight);
}

// A later call replaces an earlier one; what stands when Finish runs goes into the file and its
// name.
void ReplaySystem::Outcome(std::string_view outcome, double seconds) {
  outcome_ = outcome;
  outcomeTime_ = seconds;
}

void ReplaySystem::Note(std::string_view note) {
  (inFrame_ ? frame_.during : between_).emplace_back(note);
}

// Say the frame's notes are "ad a yes", "shot", "ad b no". The second call in that frame has
// decided_ at 1, passes over the first decision and lands on "ad b no": asked about "ad b" it
// answers no, asked about something else it keeps `live`. The answer given is noted either way, so
// a recording made during playback holds it too.
bool ReplaySystem::Decide(std::string_view what, bool live) {
  ReplaySystem* r = Find();
  if (!r) return live;
  const std::string prefix = std::string(what) + " ";
  bool answer = live;
  if (r->playback_ && r->inFrame_ && r->played_ > 0 && r->played_ <= r->playback_->frames.size()) {
    // The n-th decision of this frame in the recording, whatever it was about, is this one.
    const std::vector<std::string>& notes = r->playback_->frames[r->played_ - 1].during;
    int seen = 0;
    for (const std::string& n : notes) {
      if (!n.ends_with(" yes") && !n.ends_with(" no")) continue;
      if (seen++ < r->decided_) continue;
      if (n.starts_with(prefix)) answer = n.ends_with(" yes");
      break;
    }
    ++r->decided_;
  }
  r->Note(prefix + (answer ? "yes" : "no"));
  return answer;
}

void ReplaySystem::Record(std::string_view note) {
  if (ReplaySystem* r = Find()) r->Note(note);
}

// Keeps the earliest difference, since later ones often just follow from it.
void ReplaySystem::Differ(std::string what) {
  if (mismatch_.empty()) mismatch_ = std::move(what);
}

nlohmann::json ReplaySystem::ContentFiles(int buildIndex) const {
  // The fight's own scene file counts; the other scenes' (read before it, say) do not.
  std::filesystem::path scene;
  if (const SceneEntry* e = Runtime::Current().scenes().ByIndex(buildIndex)) scene = e->file;
  std::error_code ec;
  // lexically_relative compares paths as text without looking at the disk, so the root is made
  // absolute and normalized first.
  const std::filesystem::path root =
      std::filesystem::absolute(options_.content, ec).lexically_normal();
  nlohmann::json files = nlohmann::json::object();
  for (const auto& [path, hash] : FilesRead::All()) {
    const std::filesystem::path relative = path.lexically_relative(root);
    // Empty means no relative path exists, and a leading ".." means the file lies outside the
    // content folder. The emptiness test comes first because begin() of an empty path must not be
    // dereferenced.
    if (relative.empty() || *relative.begin() == "..") continue;
    if (*relative.begin() == "scenes" && relative.filename() != "build.json" &&
        relative.filename() != scene.filename())
      continue;
    files[relative.generic_string()] = Hex(hash);
  }
  return files;
}

// Needs fight_ to be set. The time 14:07:09Z becomes 14-07-09, as some file systems refuse colons.
// With the date leading, year first, names sort by age, which Prune depends on.
std::string ReplaySystem::FileName() const {
  std::string date = snapshot_.value("date", "");
  std::replace(date.begin(), date.end(), ':', '-');
  if (!date.empty() && date.back() == 'Z') date.pop_back();
  std::replace(date.begin(), date.end(), 'T', '_');
  return date + "_" + fight_->kind + "-" + std::to_string(fight_->number) + "_" + outcome_;
}

void ReplaySystem::Finish() {
  const bool keep = recording_ && fight_;
  // Cleared before anything else, so a further call finds nothing to write.
  recording_ = false;
  if (!keep) {
    fight_.reset();
    return;
  }
  nlohmann::json start = snapshot_;
  start["fight"] = {
      {"kind", fight_->kind}, {"number", fight_->number}, {"helicopter", fight_->helicopter}};
  // Gathered now rather than with the snapshot, so that files read after the scene began to load
  // are included.
  start["content"] = ContentFiles(sceneIndex_);
  const nlohmann::json end = {
      {"outcome", outcome_}, {"time", OutcomeTime()}, {"frames", frames_.count()}};
  const std::string bytes = ReplayFile::Encode(start, frames_, checkpoints_, end);
  const std::string name = FileName();
  std::filesystem::path file = options_.folder / (name + std::string(ReplayFile::kExtension));
  std::error_code ec;
  // A taken name gets a number: name, then name-2, then name-3. If the check itself fails,
  // exists() returns false and the loop ends.
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = options_.folder /
           (name + "-" + std::to_string(n) + std::string(ReplayFile::kExtension));
  std::string error;
  if (ReplayFile::Write(file, bytes, error)) {
    Log("replay saved to " + file.string());
    written_.push_back(file);
    Prune();
  } else {
    LogError("replay: " + error);
  }
  fight_.reset();
}

void ReplaySystem::Prune() const {
  if (options_.keep <= 0) return;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // A folder that cannot be opened gives an empty loop, and then nothing is removed.
  for (const auto& entry : std::filesystem::directory_iterator(options_.folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ReplayFile::kExtension)
      files.push_back(entry.path());
  if (files.size() <= static_cast<size_t>(options_.keep)) return;
  std::sort(files.begin(), files.end());
  // Adding on the left avoids an unsigned subtraction. With 52 files and `keep` at 50, indexes 0
  // and 1 go, the oldest by name.
  for (size_t i = 0; i + static_cast<size_t>(options_.keep) < files.size(); ++i)
    std::filesystem::remove(files[i], ec);
}

// ---- What game code reaches through platform/replay.h ----------------------------------

namespace Replay {
void BeginFight(Fight fight) {
  if (ReplaySystem* r = ReplaySystem::Find()) r->BeginFight(std::move(fight));
}
void Outcome(std::string_view outcome, double seconds) {
  if (ReplaySystem* r = ReplaySystem::Find()) r->Outcome(outcome, seconds);
}
void Note(std::string_view note) {
  if (ReplaySystem* r = ReplaySystem::Find()) r->Note(note);
}
// Stays true after the last recorded frame, as playback_ is not cleared when the frames run out.
bool Playing() {
  const ReplaySystem* r = ReplaySystem::Find();
  return r && r->playing();
}
bool AddStartValues(std::function<Value::Map()> capture,
                    std::function<void(const Value::Map&)> restore) {
  Registered().push_back({std::move(capture), std::move(restore)});
  // Gives callers a value to initialize a static variable with, which is how a registration can
  // run while the program loads.
  return true;
}
}  // namespace Replay

}  // namespace sky

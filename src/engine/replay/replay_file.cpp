/*
 * Stores a recorded fight as compact bytes and reads it back, refusing anything malformed with an
 * offset and a reason. ReplayFrameWriter writes each frame as its differences from the one before,
 * and Encode wraps those bytes with the start, the checkpoints, the end and a checksum. Decode
 * walks the same layout through a Reader and rebuilds full frames. Both sides start from Carry and
 * number key names in order of first use, so a change to one side needs the same change to the
 * other. Write and Read deal with the disk, and ContentRefusal tells whether the game's content
 * still matches the recording.
 */
#include "engine/replay/replay_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include "engine/base/files_read.h"

namespace sky {
namespace {

constexpr std::string_view kMark = "SKYFANG REPLAY\n";
// Decode accepts this number alone, so any change to the layout needs a new one.
constexpr uint32_t kVersion = 2;
// More frames than this are damage, not a recording: ten hours at 240 frames a second.
constexpr uint32_t kMaxFrames = 240 * 3600 * 10;

// What each frame may change, one bit each, in the order they follow the mask; the ones that
// change most often come first, so that their mask takes one byte. A part the mask leaves out
// is as it was in the frame before, except what only happens within a frame (actions and keys
// gone down or up, notes, pointer movement, the wheel): that is none.
enum Field : uint32_t {
  kDt = 1u << 0,
  kSteer = 1u << 1,
  kHeld = 1u << 2,
  kDown = 1u << 3,
  kKeyEdges = 1u << 4,  // keys gone down and up; the keys held follow from them
  kKeys = 1u << 5,      // keys held, gone down and up, each in full
  kMovement = 1u << 6,
  // A varint byte holds seven bits, so a mask with any bit from here on takes two bytes, and from
  // kBefore on three.
  kTimeScale = 1u << 7,
  kScreen = 1u << 8,
  kButtons = 1u << 9,
  kMousePosition = 1u << 10,
  kMouseDelta = 1u << 11,
  kWheel = 1u << 12,
  kPads = 1u << 13,
  kBefore = 1u << 14,
  kDuring = 1u << 15,
  // Bits 0 to 15. ReadFrame refuses any bit outside this, so a field added above must be covered
  // here too.
  kAllFields = (1u << 16) - 1,
  // No field at all (after the first frame): this many more frames (a number follows) like
  // the one before.
  kRepeat = 0,
};

// The steering of keys and buttons is -1, 0 or 1 on each axis: such a pair takes one byte, a
// code from 1 to 9; any other is 0 and the two numbers.
constexpr std::array<float, 3> kWholeSteer = {-1.0f, 0.0f, 1.0f};

// The frame that follows `previous` when nothing changes: the same, without what only happens
// within a frame.
ReplayFrame Carry(const ReplayFrame& previous) {
  // The writer compares against this and the reader fills in from it, so both must clear and keep
  // the same things. What is cleared costs a mask bit in each frame that has it: a wheel turned by
  // the same amount in two frames is written twice.
  ReplayFrame f = previous;
  f.input.down = 0;
  f.input.keysDown.clear();
  f.input.keysUp.clear();
  f.input.mouseDelta = {};
  f.input.wheel = 0;
  f.before.clear();
  f.during.clear();
  return f;
}

// The keys held after `held` when `down` went down and `up` came up (each sorted).
std::vector<std::string> HeldAfter(const std::vector<std::string>& held,
                                   const std::vector<std::string>& down,
                                   const std::vector<std::string>& up) {
  // Both set operations need sorted input. From held a and d, with w down and a up, the result is
  // d and w; a key that went down and up in the same frame ends up not held.
  std::vector<std::string> with, out;
  std::set_union(held.begin(), held.end(), down.begin(), down.end(), std::back_inserter(with));
  std::set_difference(with.begin(), with.end(), up.begin(), up.end(), std::back_inserter(out));
  return out;
}

uint32_t Crc32(std::string_view bytes) {
  // The table is built once, at the first call, and holds the effect of each byte value on the
  // sum, so the loop below takes one step a byte instead of eight.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // This is the common CRC-32, with all bits set at the start and flipped at the end; the text
  // 123456789 gives CBF43926.
  uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Bits(float f) {
  uint32_t u;
  // Copying the bytes is the allowed way to see a float's bits; reading it through a uint32_t
  // pointer would be undefined.
  std::memcpy(&u, &f, sizeof u);
  return u;
}
// Floats compare by their bits: a recording gives back -0 and NaN as they were.
bool Same(float a, float b) {
  return Bits(a) == Bits(b);
}
bool Same(Vec2 a, Vec2 b) {
  return Same(a.x, b.x) && Same(a.y, b.y);
}

// ---- Writing -----------------------------------------------------------------------------

void PutVarint(std::string& out, uint64_t v) {
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02,
  // and anything below 128 takes one byte.
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}
void PutU32(std::string& out, uint32_t v) {
  // Lowest byte first whatever the machine's own order, so 2 is written as 02 00 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutFloat(std::string& out, float f) {
  PutU32(out, Bits(f));
}
void PutVec2(std::string& out, Vec2 v) {
  PutFloat(out, v.x);
  PutFloat(out, v.y);
}
int WholeSteer(float v) {
  // Gives the place in kWholeSteer, or -1 for any other value. As the bits are compared, -0 is not
  // found and goes out as a full float.
  for (size_t i = 0; i < kWholeSteer.size(); ++i)
    if (Same(v, kWholeSteer[i])) return static_cast<int>(i);
  return -1;
}
void PutSteer(std::string& out, Vec2 v) {
  const int x = WholeSteer(v.x), y = WholeSteer(v.y);
  if (x >= 0 && y >= 0) {
    // Steering (1, 0) has places 2 and 1, so the code is 1 + 6 + 1 = 8. ReadFrame undoes it: 7 / 3
    // is 2 and 7 % 3 is 1.
    out += static_cast<char>(1 + x * 3 + y);
    return;
  }
  // Code 0 is free because the short codes start at 1; this form takes nine bytes in all.
  out += '\0';
  PutVec2(out, v);
}
void PutText(std::string& out, std::string_view s) {
  PutVarint(out, s.size());
  out += s;
}
void PutList(std::string& out, const std::vector<std::string>& list) {
  PutVarint(out, list.size());
  for (const std::string& s : list) PutText(out, s);
}
void PutBlock(std::string& out, std::string_view block) {
  // The length always takes four bytes, which Decode relies on when it reports where a block's
  // contents begin.
  PutU32(out, static_cast<uint32_t>(block.size()));
  out += block;
}

uint32_t ButtonBits(const InputFrame& f) {
  // Bit 0 is back, bits 1 to 3 are the buttons held, 4 to 6 gone down and 7 to 9 gone up. The
  // first button just pressed and held gives 2 + 16 = 18. SetButtonBits must use the same places.
  uint32_t b = f.back ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    b |= (f.mouseHeld[static_cast<size_t>(i)] ? 1u : 0u) << (1 + i);
    b |= (f.mouseDown[static_cast<size_t>(i)] ? 1u : 0u) << (4 + i);
    b |= (f.mouseUp[static_cast<size_t>(i)] ? 1u : 0u) << (7 + i);
  }
  return b;
}
void SetButtonBits(InputFrame& f, uint32_t b) {
  f.back = b & 1;
  for (int i = 0; i < 3; ++i) {
    f.mouseHeld[static_cast<size_t>(i)] = b & (1u << (1 + i));
    f.mouseDown[static_cast<size_t>(i)] = b & (1u << (4 + i));
    f.mouseUp[static_cast<size_t>(i)] = b & (1u << (7 + i));
  }
}

// ---- Reading -----------------------------------------------------------------------------

struct Refusal {
  // Counted from the first byte of the recording. Refusals are thrown from any depth of reading
  // and caught in Decode, which turns them into its error text.
  size_t offset;
  std::string reason;
};

// Walks through bytes it does not own, which must outlive it. Every read ends in Take, so the
// check against the end is in one place. A copy moves on its own, which lets Decode look ahead.
// The `what` arguments only name the part for the messages.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  size_t offset() const { return at_; }
  size_t left() const { return bytes_.size() - at_; }

  std::string_view Take(size_t n, const char* what) {
    // Compared with what is left, since at_ + n could overflow for a huge n.
    if (n > left())
      throw Refusal{bytes_.size(), std::string("the file ends early, inside ") + what};
    const std::string_view out = bytes_.substr(at_, n);
    at_ += n;
    return out;
  }
  uint32_t U32(const char* what) {
    const std::string_view b = Take(4, what);
    uint32_t v = 0;
    // Without the step through unsigned char, a byte of 0x80 or more could turn negative and fill
    // the higher bits with ones.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
  uint64_t Varint(const char* what) {
    const size_t start = at_;
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      // Ten bytes cover 64 bits, so an eleventh is refused; shifting by 70 would be undefined.
      if (shift > 63) throw Refusal{start, std::string("a number that runs on, in ") + what};
      const auto b = static_cast<unsigned char>(Take(1, what)[0]);
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
  }
  // A count or length that the rest of the file could hold.
  size_t Length(const char* what) {
    // Each counted item takes at least one byte, so a count above the bytes left cannot be true.
    // Refusing it here keeps a damaged count from causing a huge allocation in List or ReadKeys.
    const size_t start = at_;
    const uint64_t n = Varint(what);
    if (n > left()) throw Refusal{start, std::string("the file ends early, before the length given in ") + what};
    return static_cast<size_t>(n);
  }
  float Float(const char* what) {
    const uint32_t u = U32(what);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
  Vec2 Vec(const char* what) {
    const float x = Float(what);
    return {x, Float(what)};
  }
  std::string Text(const char* what) { return std::string(Take(Length(what), what)); }
  std::vector<std::string> List(const char* what) {
    std::vector<std::string> out(Length(what));
    for (std::string& s : out) s = Text(what);
    return out;
  }
  nlohmann::json Json(const char* what) {
    const size_t start = at_;
    const uint32_t n = U32(what);
    if (n > left())
      throw Refusal{start, std::string("the file ends early, before the length given in ") + what};
    const std::string_view text = Take(n, what);
    // The last argument turns the parser's exceptions off: bad text comes back as a discarded
    // value and is refused like any other damage, by the one exception type that Decode catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
      throw Refusal{start + 4, std::string("the ") + what + " is not a JSON object"};
    return j;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// The parts a playback cannot start or end without, each of the JSON type it must have.
void CheckParts(const nlohmann::json& j, size_t at, const char* what,
                std::initializer_list<std::pair<const char*, nlohmann::json::value_t>> parts) {
  using T = nlohmann::json::value_t;
  for (const auto& [name, type] : parts) {
    const auto it = j.find(name);
    // A time of 12 may be stored without a fraction and then parses as an integer, so where a
    // float is asked for any number will do.
    const bool number = type == T::number_float && it != j.end() && it->is_number();
    // The parser gives whole numbers from 0 up the unsigned type, which the plain comparison of
    // types below would reject.
    const bool integer = type == T::number_integer && it != j.end() && it->is_number_integer();
    if (it == j.end() || (!number && !integer && it->type() != type))
      throw Refusal{at, std::string("the ") + what + " has no \"" + name + "\" of its kind"};
  }
}

// Key names are written out once, at their first use, and then by their number.
std::vector<std::string> ReadKeys(Reader& in, std::vector<std::string>& names) {
  // `names` lasts for the whole recording. The first w arrives as 0 and its text and becomes
  // number 1 if no key came before it; from then on a 1 stands for it.
  std::vector<std::string> out(in.Length("a frame's keys"));
  for (std::string& key : out) {
    const size_t at = in.offset();
    const uint64_t ref = in.Varint("a frame's keys");
    if (ref == 0) {
      key = in.Text("a frame's keys");
      names.push_back(key);
    } else if (ref <= names.size()) {
      // Numbers start at 1 because 0 announces a new name.
      key = names[static_cast<size_t>(ref - 1)];
    } else {
      throw Refusal{at, "a key named by number " + std::to_string(ref) + " of " +
                            std::to_string(names.size())};
    }
  }
  return out;
}

// `f` comes in as the frame before; it leaves as this one.
void ReadFrame(Reader& in, ReplayFrame& f, int index, std::vector<std::string>& names) {
  const size_t start = in.offset();
  const uint64_t mask = in.Varint("a frame");
  // The length of an unknown field is not known either, so it could not be skipped to reach the
  // next frame.
  if (mask & ~uint64_t{kAllFields})
    throw Refusal{start, "frame " + std::to_string(index) + " has fields this game does not know"};
  if ((mask & kKeyEdges) && (mask & kKeys))
    throw Refusal{start, "frame " + std::to_string(index) + " gives its keys twice"};
  // Must come before any part is read, so that what the mask leaves out already has its value and
  // HeldAfter below sees the keys held in the frame before.
  f = Carry(f);
  InputFrame& i = f.input;
  // The parts carry no labels, so they must be read in the very order in which Add writes them.
  if (mask & kDt) f.dt = in.Float("a frame's length");
  if (mask & kSteer) {
    const size_t at = in.offset();
    const auto code = static_cast<unsigned char>(in.Take(1, "a frame's steering")[0]);
    if (code > 9) throw Refusal{at, "a steering code " + std::to_string(code) + " beyond 9"};
    if (code == 0)
      i.steer = in.Vec("a frame's steering");
    else
      i.steer = {kWholeSteer[(code - 1) / 3], kWholeSteer[(code - 1) % 3]};
  }
  if (mask & kHeld) i.held = static_cast<uint16_t>(in.Varint("a frame's actions"));
  if (mask & kDown) i.down = static_cast<uint16_t>(in.Varint("a frame's actions"));
  if (mask & kKeyEdges) {
    // Down before up, as written: besides mixing up the lists, another order would give new key
    // names the wrong numbers.
    i.keysDown = ReadKeys(in, names);
    i.keysUp = ReadKeys(in, names);
    i.keysHeld = HeldAfter(i.keysHeld, i.keysDown, i.keysUp);
  }
  if (mask & kKeys) {
    i.keysHeld = ReadKeys(in, names);
    i.keysDown = ReadKeys(in, names);
    i.keysUp = ReadKeys(in, names);
  }
  if (mask & kMovement) i.movement = in.Vec("a frame's joystick");
  if (mask & kTimeScale) f.timeScale = in.Float("a frame's time scale");
  if (mask & kScreen) {
    f.screenWidth = static_cast<int>(in.Varint("a frame's screen size"));
    f.screenHeight = static_cast<int>(in.Varint("a frame's screen size"));
  }
  if (mask & kButtons) SetButtonBits(i, static_cast<uint32_t>(in.Varint("a frame's buttons")));
  if (mask & kMousePosition) i.mousePosition = in.Vec("a frame's pointer");
  if (mask & kMouseDelta) i.mouseDelta = in.Vec("a frame's pointer");
  if (mask & kWheel) i.wheel = in.Float("a frame's wheel");
  if (mask & kPads) {
    i.pads = static_cast<int>(in.Varint("a frame's gamepads"));
    i.padsDown = in.List("a frame's gamepads");
  }
  if (mask & kBefore) f.before = in.List("a frame's notes");
  if (mask & kDuring) f.during = in.List("a frame's notes");
}

}  // namespace

void ReplayFrameWriter::Add(const ReplayFrame& f) {
  // What a reader would assume for this frame if the mask were empty; only differences from it are
  // written.
  const ReplayFrame p = Carry(previous_);
  const InputFrame &i = f.input, &q = p.input;
  uint32_t mask = 0;
  // The first frame always writes its length, so its mask is never 0 and no run of repeats can
  // start without a frame to repeat.
  if (count_ == 0 || !Same(f.dt, p.dt)) mask |= kDt;
  if (!Same(i.steer, q.steer)) mask |= kSteer;
  if (i.held != q.held) mask |= kHeld;
  if (i.down != q.down) mask |= kDown;
  // The short form is used only if the keys gone down and up explain the keys held. If w was held
  // and is gone with no key up, HeldAfter still gives w, so all three lists are written in full.
  if (i.keysHeld != q.keysHeld || i.keysDown != q.keysDown || i.keysUp != q.keysUp)
    mask |= HeldAfter(q.keysHeld, i.keysDown, i.keysUp) == i.keysHeld ? kKeyEdges : kKeys;
  if (!Same(i.movement, q.movement)) mask |= kMovement;
  if (!Same(f.timeScale, p.timeScale)) mask |= kTimeScale;
  if (f.screenWidth != p.screenWidth || f.screenHeight != p.screenHeight) mask |= kScreen;
  if (ButtonBits(i) != ButtonBits(q)) mask |= kButtons;
  if (!Same(i.mousePosition, q.mousePosition)) mask |= kMousePosition;
  if (!Same(i.mouseDelta, q.mouseDelta)) mask |= kMouseDelta;
  if (!Same(i.wheel, q.wheel)) mask |= kWheel;
  if (i.pads != q.pads || i.padsDown != q.padsDown) mask |= kPads;
  if (f.before != p.before) mask |= kBefore;
  if (f.during != p.during) mask |= kDuring;

  if (mask == 0 && count_ > 0) {
    // previous_ can stay as it is: this frame equals what Carry makes of it, and carrying that
    // once more changes nothing.
    ++repeats_;
    ++count_;
    return;
  }
  // A pending run belongs before this frame; written later, it would repeat this one instead.
  WriteRepeats();
  std::string& out = bytes_;
  PutVarint(out, mask);
  if (mask & kDt) PutFloat(out, f.dt);
  if (mask & kSteer) PutSteer(out, i.steer);
  if (mask & kHeld) PutVarint(out, i.held);
  if (mask & kDown) PutVarint(out, i.down);
  if (mask & kKeyEdges) {
    PutKeys(i.keysDown);
    PutKeys(i.keysUp);
  }
  if (mask & kKeys) {
    PutKeys(i.keysHeld);
    PutKeys(i.keysDown);
    PutKeys(i.keysUp);
  }
  if (mask & kMovement) PutVec2(out, i.movement);
  if (mask & kTimeScale) PutFloat(out, f.timeScale);
  if (mask & kScreen) {
    PutVarint(out, static_cast<uint64_t>(f.screenWidth));
    PutVarint(out, static_cast<uint64_t>(f.screenHeight));
  }
  if (mask & kButtons) PutVarint(out, ButtonBits(i));
  if (mask & kMousePosition) PutVec2(out, i.mousePosition);
  if (mask & kMouseDelta) PutVec2(out, i.mouseDelta);
  if (mask & kWheel) PutFloat(out, i.wheel);
  if (mask & kPads) {
    PutVarint(out, static_cast<uint64_t>(i.pads));
    PutList(out, i.padsDown);
  }
  if (mask & kBefore) PutList(out, f.before);
  if (mask & kDuring) PutList(out, f.during);
  // Kept whole, with what happened only within the frame; Carry takes that out when the next frame
  // is added.
  previous_ = f;
  ++count_;
}

void ReplayFrameWriter::PutKeys(const std::vector<std::string>& keys) {
  PutVarint(bytes_, keys.size());
  for (const std::string& key : keys) {
    // The new number is worked out before the key goes in, so the first key gets 1, in step with
    // the order in which ReadKeys collects names.
    const auto [known, added] = names_.try_emplace(key, names_.size() + 1);
    PutVarint(bytes_, added ? 0 : known->second);
    if (added) PutText(bytes_, key);
  }
}

void ReplayFrameWriter::WriteRepeats() const {
  // Three unchanged frames end up as the two bytes 00 03. Clearing the count keeps a second call
  // from writing the run again. It is const so that bytes() can finish a pending run.
  if (repeats_ == 0) return;
  PutVarint(bytes_, kRepeat);
  PutVarint(bytes_, static_cast<uint64_t>(repeats_));
  repeats_ = 0;
}

const std::string& ReplayFrameWriter::bytes() const {
  // Without this, repeats at the very end would be counted but not be in the bytes. Frames may
  // still be added afterwards; a run split this way is read back as two runs.
  WriteRepeats();
  return bytes_;
}

namespace ReplayFile {

std::string Encode(const nlohmann::json& start, const ReplayFrameWriter& frames,
                   const std::vector<ReplayCheckpoint>& checkpoints, const nlohmann::json& end) {
  std::string out(kMark);
  const std::string& frameBytes = frames.bytes();
  PutU32(out, kVersion);
  PutBlock(out, start.dump());
  // The count includes repeated frames, so it can be far larger than the number of frames written
  // out.
  PutU32(out, static_cast<uint32_t>(frames.count()));
  PutBlock(out, frameBytes);
  PutU32(out, static_cast<uint32_t>(checkpoints.size()));
  for (const ReplayCheckpoint& c : checkpoints) {
    PutVarint(out, static_cast<uint64_t>(c.frame));
    PutFloat(out, c.position.x);
    PutFloat(out, c.position.y);
    PutFloat(out, c.position.z);
  }
  PutBlock(out, end.dump());
  // The sum is worked out before PutU32 adds to `out`, so it covers everything in front of it and
  // not itself.
  PutU32(out, Crc32(out));
  return out;
}

std::string Encode(const ReplayRecording& r) {
  // A fresh writer works out the differences, runs and key numbers anew from the full frames.
  ReplayFrameWriter frames;
  for (const ReplayFrame& f : r.frames) frames.Add(f);
  return Encode(r.start, frames, r.checkpoints, r.end);
}

std::optional<ReplayRecording> Decode(std::string_view bytes, std::string& error) {
  Reader in(bytes);
  try {
    // Tested before Take so that a short file of another kind is called no replay, not one that
    // ends early; substr simply gives less when there is less.
    if (bytes.substr(0, kMark.size()) != kMark)
      throw Refusal{0, "not a Skyfang replay (it does not start with \"SKYFANG REPLAY\")"};
    in.Take(kMark.size(), "the mark");
    const size_t versionAt = in.offset();
    const uint32_t version = in.U32("the version");
    if (version < kVersion)
      throw Refusal{versionAt, "a replay of version " + std::to_string(version) +
                                   ", made by an older game; this game reads version " +
                                   std::to_string(kVersion) + ": play the fight again to record it"};
    if (version != kVersion)
      throw Refusal{versionAt, "a replay of version " + std::to_string(version) +
                                   "; this game reads version " + std::to_string(kVersion)};
    ReplayRecording r;
    // Past the four length bytes, where the JSON text begins.
    const size_t startAt = in.offset() + 4;
    r.start = in.Json("start of the fight");
    using T = nlohmann::json::value_t;
    CheckParts(r.start, startAt, "start of the fight",
               {{"scene", T::number_integer},
                {"random", T::string},
                {"clock", T::object},
                {"prefs", T::object},
                {"values", T::object},
                {"screen", T::array},
                {"tilt", T::array},
                {"content", T::object}});
    const size_t countAt = in.offset();
    const uint32_t count = in.U32("the frame count");
    const uint32_t frameBytes = in.U32("the frames");
    if (frameBytes > in.left()) throw Refusal{countAt + 4, "the frames run beyond the end of the file"};
    const size_t framesEnd = in.offset() + frameBytes;
    if (count > kMaxFrames) throw Refusal{countAt, "a frame count beyond any fight"};
    // Runs let a few bytes stand for many frames, so the count alone is no measure of the file.
    // Each frame written out takes at least a byte, which bounds the room set aside up front;
    // longer runs grow the vector as needed.
    r.frames.reserve(std::min<size_t>(count, frameBytes));
    ReplayFrame frame;
    std::vector<std::string> keyNames;
    // The loop body moves n on, by one for a frame written out and by the whole length for a run.
    for (uint32_t n = 0; n < count;) {
      const size_t at = in.offset();
      if (at >= framesEnd)
        throw Refusal{at, "the frames end after frame " + std::to_string(n) + " of " +
                              std::to_string(count)};
      // What a frame leaves out is as it was in the frame before.
      if (Reader peek = in; n > 0 && peek.Varint("a frame") == kRepeat) {
        // Only the copy has moved past the zero so far, so it is taken again here.
        in.Varint("a frame");
        // Counts the further frames: with 10 in all and 4 read, 1 to 6 are accepted.
        const uint64_t more = in.Varint("a run of frames");
        if (more == 0 || more > count - n)
          throw Refusal{at, "a run of " + std::to_string(more) + " frames after frame " +
                                std::to_string(n) + " of " + std::to_string(count)};
        // Notes, keys gone down and the like belong to the frame before the run and must not
        // happen again in each repeat.
        frame = Carry(frame);
        r.frames.insert(r.frames.end(), static_cast<size_t>(more), frame);
        n += static_cast<uint32_t>(more);
      } else {
        ReadFrame(in, frame, static_cast<int>(n) + 1, keyNames);
        r.frames.push_back(frame);
        ++n;
      }
      // The reader stops only at the end of the whole file, so a damaged frame could run on into
      // the checkpoints without this.
      if (in.offset() > framesEnd)
        throw Refusal{framesEnd, "frame " + std::to_string(n) + " runs past the frames"};
    }
    if (in.offset() != framesEnd) throw Refusal{in.offset(), "bytes left over after the last frame"};
    const uint32_t checkpoints = in.U32("the checkpoint count");
    // A checkpoint takes at least 13 bytes, one for the frame and 12 for the position, so this
    // rough limit is enough to keep the resize in proportion to the file.
    if (checkpoints > in.left()) throw Refusal{in.offset() - 4, "more checkpoints than the file holds"};
    r.checkpoints.resize(checkpoints);
    for (ReplayCheckpoint& c : r.checkpoints) {
      const size_t at = in.offset();
      c.frame = static_cast<int>(in.Varint("a checkpoint"));
      // Frames count from 1 here: a checkpoint holds the position after that many frames, so the
      // last one allowed equals the frame count.
      if (c.frame < 1 || c.frame > static_cast<int>(count))
        throw Refusal{at, "a checkpoint after frame " + std::to_string(c.frame) + " of " +
                              std::to_string(count)};
      c.position.x = in.Float("a checkpoint");
      c.position.y = in.Float("a checkpoint");
      c.position.z = in.Float("a checkpoint");
    }
    const size_t endAt = in.offset() + 4;
    r.end = in.Json("end of the fight");
    CheckParts(r.end, endAt, "end of the fight",
               {{"outcome", T::string}, {"time", T::number_float}, {"frames", T::number_integer}});
    const size_t sumAt = in.offset();
    const uint32_t sum = in.U32("the checksum");
    if (in.left() > 0) throw Refusal{in.offset(), "bytes after the checksum"};
    // Compared last, so damage that breaks the layout is reported at its own place, and this
    // catches changed values that still read well.
    if (sum != Crc32(bytes.substr(0, sumAt)))
      throw Refusal{sumAt, "damaged: the checksum does not match the contents"};
    return r;
  } catch (const Refusal& refusal) {
    error = "offset " + std::to_string(refusal.offset) + ": " + refusal.reason;
    return std::nullopt;
  }
}

bool Write(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  std::error_code ec;
  // A failure here is not reported by itself; opening the file below then fails and gives the
  // message.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside the target and renamed only when complete, so a failed write leaves an earlier
  // recording as it was. Being in the same directory, the rename need not cross file systems.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows may refuse for an open
    // file.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they are sent on, so the flush has to come before the
    // state is tested.
    out.flush();
    if (!out) {
      error = "cannot write " + tmp.string();
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // The message is put together before the removal, which overwrites ec.
    error = "cannot move " + tmp.string() + " to " + file.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

std::optional<ReplayRecording> Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  // An empty file passes this test, as only `bytes` notes that nothing was copied; Decode then
  // refuses it for lacking the mark.
  if (!in || in.bad()) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::optional<ReplayRecording> r = Decode(bytes.str(), error);
  // Decode knows only offsets, so the file's name is put in front of its reason.
  if (!r) error = file.string() + ": " + error;
  return r;
}

std::vector<std::string> ChangedContent(const ReplayRecording& r,
                                        const std::filesystem::path& root) {
  std::vector<std::string> changed;
  const auto files = r.start.find("content");
  // A recording that names no content cannot be checked, so it counts as changed: the result is
  // not empty and ContentRefusal refuses it.
  if (files == r.start.end() || !files->is_object() || files->empty())
    return {"(the recording names none)"};
  for (const auto& [name, hash] : files->items()) {
    std::ifstream in(root / name, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    // Sixteen hex digits and the closing zero. The padding matters because the hashes are compared
    // as text: 255 becomes 00000000000000ff.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(FilesRead::Hash(bytes.str())));
    // A file that cannot be opened counts as changed, just like one with another hash or an entry
    // that is not text.
    if (!in || !hash.is_string() || hash.get<std::string>() != hex) changed.push_back(name);
  }
  return changed;
}

std::optional<std::string> ContentRefusal(const ReplayRecording& r,
                                          const std::filesystem::path& root) {
  // Keeps the message short: with five changed files it names three and ends in "and 2 more".
  constexpr size_t kNamed = 3;
  const std::vector<std::string> changed = ChangedContent(r, root);
  // No value means that nothing stands against playing the recording.
  if (changed.empty()) return std::nullopt;
  std::string names;
  for (size_t i = 0; i < changed.size() && i < kNamed; ++i) names += (i ? ", " : "") + changed[i];
  if (changed.size() > kNamed) names += " and " + std::to_string(changed.size() - kNamed) + " more";
  return "the content has changed since it was recorded (" + names +
         "); record it again or refresh it with --rerecord";
}

}  // namespace ReplayFile

}  // namespace sky

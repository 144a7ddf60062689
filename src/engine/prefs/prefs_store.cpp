#include "engine/prefs/prefs_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <utility>

#include "engine/base/json_text.h"
#include "platform/log.h"

namespace sky {

namespace fs = std::filesystem;

// What Read found in one file. Entries count only when the state is Sound: a file judged broken
// halfway through may leave some of them filled in.
struct PrefsStore::Snapshot {
  enum class State { Missing, Broken, Sound };
  State state = State::Missing;
  std::string problem;               // why a broken file cannot be loaded
  Entries entries;                   // the sound entries
  std::vector<std::string> skipped;  // one line per entry left out, naming the key
};

namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Appends to the file name itself, where operator/ would add a path component: prefs.json with
// .bak gives prefs.json.bak in the same directory, as the renames need.
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Written as a JSON string, so quotes and control characters in a key come out escaped in the log.
std::string Quoted(std::string_view text) {
  return nlohmann::json(text).dump();
}

// A name next to `path` that does not exist yet: <path>.damaged-20250314T092653Z, with a
// counter appended if that is taken.
fs::path AsideName(const fs::path& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const fs::path base = WithSuffix(path, std::string(".damaged-") + stamp);
  fs::path candidate = base;
  std::error_code error;
  // Counting starts at 2: a second file set aside within the same second ends in -2. If exists()
  // fails it returns false, which ends the loop.
  for (int n = 2; fs::exists(candidate, error); ++n) {
    candidate = WithSuffix(base, "-" + std::to_string(n));
  }
  return candidate;
}

// Renames a damaged file out of the way; returns the log text saying where it went.
std::string MoveAside(const fs::path& path, bool& moved) {
  const fs::path aside = AsideName(path);
  moved = std::rename(path.c_str(), aside.c_str()) == 0;
  if (moved) return "kept it as " + aside.string();
  return "could not keep it as " + aside.string() + ": " + ErrnoText(errno);
}

// write() may take only part of the text: if it takes 4096 of 10000 bytes, the loop goes on with
// the other 5904. A call interrupted by a signal is retried; on any other error errno is left for
// the caller.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A rename is stored in the directory, so flushing the file alone does not make its new name
// durable. The errno of fsync is restored after close, because SaveFailed reports it.
bool SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

// Logs why saving `file` failed, ending with the text of errno, and returns false.
bool SaveFailed(const fs::path& file, std::string_view what) {
  LogError("prefs: cannot save " + file.string() + ": " + std::string(what) + ": " +
           ErrnoText(errno));
  return false;
}

// The key of the top-level entry whose value starts at `value`: {"Coin": 1e999} gives "Coin".
std::optional<std::string> TopLevelKeyBefore(std::string_view text, size_t value) {
  // Only an entry directly inside the outer object can be dropped alone. A number nested deeper,
  // or one that is the whole document, gives no key, and Read then treats the file as broken.
  if (json_text::DepthAt(text, value) != 1) return std::nullopt;
  auto skipSpace = [&](size_t& i) {
    while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
  };
  // Walks backwards from the value. In {"Coin": 1e999} the value starts at 9; skipping the space
  // leads to the colon at 7, and the quote at 6 ends the key. Parsing the key as JSON resolves its
  // escapes.
  size_t i = value;
  skipSpace(i);
  if (i == 0 || text[i - 1] != ':') return std::nullopt;
  --i;
  skipSpace(i);
  if (i == 0 || text[i - 1] != '"') return std::nullopt;
  const size_t start = json_text::TokenStart(text, i - 1);
  nlohmann::json key;
  if (ParseJson(text.substr(start, i - start), key) || !key.is_string()) return std::nullopt;
  return key.get<std::string>();
}

}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {}

// A key that holds a string gives the default, just as an absent key does; no conversion is tried.
int PrefsStore::GetInt(std::string_view key, int default_value) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return default_value;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : default_value;
}

void PrefsStore::SetInt(std::string_view key, int value) {
  Assign(key, value);
}

std::string PrefsStore::GetString(std::string_view key, std::string default_value) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return default_value;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : default_value;
}

void PrefsStore::SetString(std::string_view key, std::string value) {
  Assign(key, std::move(value));
}

// The new value replaces the old one together with its type, so after SetString on an int key
// GetInt returns its default.
void PrefsStore::Assign(std::string_view key, Value value) {
  // Looked up first so that setting an existing key, the common case, makes no key string.
  if (const auto it = entries_.find(key); it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
}

bool PrefsStore::HasKey(std::string_view key) const {
  return entries_.contains(key);
}

std::vector<std::string> PrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

// Ints become JSON numbers and strings JSON strings, so the type of each entry can be told again
// on reading.
nlohmann::json PrefsStore::ToJson() const {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& entry : entries_) {
    std::visit([&object, &entry](const auto& v) { object[entry.first] = v; }, entry.second);
  }
  return object;
}

// Whatever was stored is dropped first, so a value that is not an object leaves the store empty.
// Entries that are neither integers nor strings are left out without a message.
void PrefsStore::ReplaceWith(const nlohmann::json& object) {
  entries_.clear();
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) {
    if (value.is_number_integer())
      entries_[key] = value.get<int>();
    else if (value.is_string())
      entries_[key] = value.get<std::string>();
  }
}

PrefsStore::Snapshot PrefsStore::Read(const fs::path& path) {
  Snapshot snapshot;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only an absent file counts as missing. One that exists but cannot be opened, for lack of
    // permission say, is broken.
    if (errno != ENOENT) {
      snapshot.state = Snapshot::State::Broken;
      snapshot.problem = "cannot open it: " + ErrnoText(errno);
    }
    return snapshot;
  }
  // Broken until every check below has passed, so the early returns need only set the problem
  // text.
  snapshot.state = Snapshot::State::Broken;
  struct stat info {};
  // The size is trusted only for a regular file, as a pipe or device does not report a useful one.
  // The loop below applies the same limit to the bytes actually read, which also covers a file
  // that grows meanwhile.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<uint64_t>(info.st_size) > kMaxFileBytes) {
    snapshot.problem = "it holds " + std::to_string(info.st_size) +
                       " bytes, more than a store file may (" + std::to_string(kMaxFileBytes) + ")";
    ::close(fd);
    return snapshot;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      snapshot.problem = "cannot read it: " + ErrnoText(errno);
      ::close(fd);
      return snapshot;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxFileBytes) {
      snapshot.problem = "it holds more bytes than a store file may (" +
                         std::to_string(kMaxFileBytes) + ")";
      ::close(fd);
      return snapshot;
    }
  }
  ::close(fd);

  // A number beyond the range of doubles stops the parser; such an entry is dropped alone
  // (read as null below) and the rest of the file kept.
  nlohmann::json json;
  std::set<std::string, std::less<>> overflowed;
  // Each round parses the whole text again after blanking one number, so kMaxDroppedNumbers bounds
  // the work. Any other fault, or a number without a top-level key, makes the file broken.
  for (int dropped = 0;; ++dropped) {
    const std::optional<JsonFault> fault = ParseJson(text, json);
    if (!fault) break;
    const std::optional<std::string> key =
        fault->kind == JsonFault::Kind::NumberOutOfRange && dropped < kMaxDroppedNumbers
            ? TopLevelKeyBefore(text, fault->begin)
            : std::nullopt;
    if (!key) {
      snapshot.problem = "not valid JSON at " + fault->Where() + " (byte " +
                         std::to_string(fault->byte) + "): " + fault->reason;
      return snapshot;
    }
    snapshot.skipped.push_back(Quoted(*key) + " = " +
                               text.substr(fault->begin, fault->end - fault->begin) +
                               " is beyond the range of numbers");
    overflowed.insert(*key);
    text.replace(fault->begin, fault->end - fault->begin, "null");
  }
  if (!json.is_object()) {
    snapshot.problem = std::string("it holds ") + json.type_name() + ", not an object";
    return snapshot;
  }

  for (const auto& [key, value] : json.items()) {
    // Skips only the nulls put in above. A null that the file itself held under another key
    // reaches the last branch and makes the file broken.
    if (value.is_null() && overflowed.contains(key)) continue;
    if (value.is_string()) {
      snapshot.entries.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer()) {
      constexpr int64_t kMin = std::numeric_limits<int>::min();
      constexpr int64_t kMax = std::numeric_limits<int>::max();
      // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64_t would
      // turn into -1 and seem to fit. 2147483647 is kept, 2147483648 is skipped.
      const bool fits = value.is_number_unsigned()
                            ? value.get<uint64_t>() <= uint64_t{kMax}
                            : value.get<int64_t>() >= kMin && value.get<int64_t>() <= kMax;
      if (fits) {
        snapshot.entries.emplace(key, static_cast<int>(value.get<int64_t>()));
      } else {
        snapshot.skipped.push_back(Quoted(key) + " = " + value.dump() +
                                   " is out of the 32-bit integer range");
      }
    } else if (value.is_number_float()) {
      snapshot.skipped.push_back(Quoted(key) + " = " + value.dump() + " is not an integer");
    } else {
      snapshot.problem = "the value of " + Quoted(key) + " is " + value.type_name() +
                         ", neither an integer nor a string";
      return snapshot;
    }
  }
  snapshot.state = Snapshot::State::Sound;
  return snapshot;
}

// Takes over the sound entries and returns true only if none were skipped. A failed copy is
// logged, but the entries stay loaded.
bool PrefsStore::Accept(Snapshot snapshot, const fs::path& path) {
  entries_ = std::move(snapshot.entries);
  if (snapshot.skipped.empty()) return true;
  for (const std::string& line : snapshot.skipped) {
    LogWarning("prefs: " + path.string() + ": skipped " + line);
  }
  // The next saves would drop the skipped values for good; keep the file as it is.
  const fs::path aside = AsideName(path);
  std::error_code error;
  fs::copy_file(path, aside, error);
  if (error) {
    LogError("prefs: could not keep a copy of " + path.string() + " as " + aside.string() + ": " +
             error.message());
  } else {
    LogWarning("prefs: kept a copy of " + path.string() + " with the skipped values as " +
               aside.string());
  }
  return false;
}

// Expects entries_ to be empty already, as Load leaves it, since the missing and broken cases
// return without touching it.
void PrefsStore::LoadBackup() {
  const fs::path backup = WithSuffix(file_, ".bak");
  Snapshot snapshot = Read(backup);
  switch (snapshot.state) {
    case Snapshot::State::Sound:
      Log("prefs: loaded the last good copy " + backup.string());
      // The result is not needed: Load returns false whenever it had to use the backup.
      Accept(std::move(snapshot), backup);
      return;
    case Snapshot::State::Missing:
      LogError("prefs: there is no last good copy " + backup.string() +
               "; starting with empty prefs");
      return;
    case Snapshot::State::Broken: {
      bool moved = false;
      const std::string aside = MoveAside(backup, moved);
      LogError("prefs: the last good copy " + backup.string() + " is damaged too (" +
               snapshot.problem + "); " + aside + "; starting with empty prefs");
      return;
    }
  }
}

// Returns true when the file loaded whole, or when neither it nor a backup exists yet. False means
// that something was skipped or the backup was needed; the store can still be used with what was
// loaded.
bool PrefsStore::Load() {
  if (file_.empty()) return true;
  entries_.clear();
  file_broken_ = false;

  Snapshot snapshot = Read(file_);
  switch (snapshot.state) {
    case Snapshot::State::Sound:
      return Accept(std::move(snapshot), file_);
    case Snapshot::State::Missing:
      if (std::error_code error; !fs::exists(WithSuffix(file_, ".bak"), error)) {
        Log("prefs: no " + file_.string() + " yet, starting fresh");
        return true;
      }
      LogWarning("prefs: " + file_.string() + " is missing but its last good copy is there");
      break;
    case Snapshot::State::Broken: {
      bool moved = false;
      const std::string aside = MoveAside(file_, moved);
      // If the damaged file could not be moved, it still sits at file_, and the next Save must not
      // turn it into the .bak.
      file_broken_ = !moved;
      LogError("prefs: " + file_.string() + " is damaged (" + snapshot.problem + "); " + aside);
      break;
    }
  }
  LoadBackup();
  return false;
}

// Called before the step it names. A hook that returns false ends the save there, with the files
// left as they are at that point.
bool PrefsStore::Step(SaveStep step) const {
  return !save_hook_ || save_hook_(step);
}

bool PrefsStore::KeepBackup() const {
  const fs::path backup = WithSuffix(file_, ".bak");
  const fs::path fresh = WithSuffix(file_, ".bak.new");
  // A hard link keeps <file> in place while the old .bak is replaced in one rename, so both
  // stay complete throughout.
  if (::unlink(fresh.c_str()) != 0 && errno != ENOENT) {
    return SaveFailed(file_, "cannot remove " + fresh.string());
  }
  if (::link(file_.c_str(), fresh.c_str()) == 0) {
    // If .bak already is a link to the same file, rename() succeeds without doing anything and
    // .bak.new stays; the unlink above removes it next time.
    if (std::rename(fresh.c_str(), backup.c_str()) != 0) {
      return SaveFailed(file_, "cannot rename " + fresh.string() + " to " + backup.string());
    }
    return true;
  }
  if (errno == ENOENT) return true;  // nothing committed yet; whatever .bak holds stays
  if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
    // No hard links on this file system: move the committed file instead. Until the new one
    // is renamed in, Load() finds <file> missing and takes the .bak.
    if (std::rename(file_.c_str(), backup.c_str()) == 0) return true;
  }
  return SaveFailed(file_, "cannot keep the last good copy as " + backup.string());
}

bool PrefsStore::SetAsideStale() const {
  for (const char* suffix : {".tmp", ".bak.new", ".bak"}) {
    const fs::path path = WithSuffix(file_, suffix);
    struct stat info {};
    // lstat looks at a link itself, not at its target, so even a link to a regular file is moved
    // aside. A name that does not exist needs nothing.
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
    // Something else in the place of a file the save writes (a folder, a link, a pipe) would
    // make every save fail.
    bool moved = false;
    const std::string aside = MoveAside(path, moved);
    if (!moved) return SaveFailed(file_, path.string() + " is not a file and " + aside);
    LogWarning("prefs: " + path.string() + " was not a file; " + aside);
  }
  return true;
}

bool PrefsStore::Save() {
  if (file_.empty()) return true;

  const nlohmann::json json = ToJson();
  std::string text;
  try {
    text = json.dump(2);
  } catch (const nlohmann::json::type_error& e) {
    LogWarning("prefs: some text for " + file_.string() + " is not valid UTF-8 (" + e.what() +
               "); saving it with U+FFFD in place of the bad bytes");
    text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  text += '\n';

  // A bare file name has an empty parent path, which can be neither created nor opened, so the
  // current directory stands in.
  const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    // SaveFailed takes its reason from errno, while create_directories reports through the
    // error_code.
    errno = error.value();
    return SaveFailed(file_, "cannot create the directory " + dir.string());
  }

  if (!SetAsideStale()) return false;
  const fs::path tmp = WithSuffix(file_, ".tmp");
  if (!Step(SaveStep::TmpWritten)) return false;
  // O_TRUNC clears whatever an earlier stopped save left in the .tmp.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return SaveFailed(file_, "cannot create " + tmp.string());
  if (!WriteAll(fd, text)) {
    // close and unlink may change errno, so the cause of the failed write is put back before it is
    // reported.
    const int write_error = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = write_error;
    return SaveFailed(file_, "cannot write " + tmp.string());
  }
  if (!Step(SaveStep::TmpSynced)) {
    ::close(fd);
    return false;
  }
  // The flush comes before the rename, or a crash could leave file_ naming contents that never
  // reached the disk. The descriptor is closed even if fsync fails, and the fsync error is the one
  // reported.
  const int sync_error = ::fsync(fd) == 0 ? 0 : errno;
  const int close_error = ::close(fd) == 0 ? 0 : errno;
  if (sync_error != 0 || close_error != 0) {
    ::unlink(tmp.c_str());
    errno = sync_error != 0 ? sync_error : close_error;
    return SaveFailed(file_, "cannot flush " + tmp.string());
  }

  if (!Step(SaveStep::BackupKept)) return false;
  // Runs only once the new contents are on disk, so a failed write leaves the old file and its
  // backup alone.
  if (!file_broken_ && !KeepBackup()) return false;

  if (!Step(SaveStep::Renamed)) return false;
  if (std::rename(tmp.c_str(), file_.c_str()) != 0) {
    return SaveFailed(file_, "cannot rename " + tmp.string() + " over it");
  }
  // The rename has replaced any damaged file, so the next save may keep this one as the backup.
  file_broken_ = false;

  // From here on the new contents are in place; false now means only that the rename may not
  // survive a power loss.
  if (!Step(SaveStep::DirSynced)) return false;
  if (!SyncDirectory(dir)) return SaveFailed(file_, "cannot flush the directory " + dir.string());
  return true;
}

}  // namespace sky

#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

// The steps of PrefsStore::Save(), in the order it takes them.
enum class SaveStep {
  TmpWritten,  // write the new contents to <file>.tmp
  TmpSynced,   // flush <file>.tmp to the disk
  BackupKept,  // keep the committed <file> as <file>.bak
  Renamed,     // move <file>.tmp over <file>
  DirSynced,   // flush the directory, making the rename durable
};

// A persistent key/value store of ints and strings kept in one JSON object file, e.g.
// {"Coin": 120, "Heli0": "Unlocked"}; the JSON type tells an int from a string. Each key holds
// one int or one string. Reads and writes work in memory; only Save() touches the disk.
//
// Save() is crash-safe: whatever moment the game dies at, the file or its last good copy
// <file>.bak holds a complete committed state. Load() never discards anything silently: a
// damaged file is renamed to <file>.damaged-<UTC time> and the last good copy is used instead.
class PrefsStore {
 public:
  // A store file is a few hundred bytes; a larger one than this is treated as damaged.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
  // Entries with numbers beyond the double range dropped from one file before it counts as
  // damaged.
  static constexpr int kMaxDroppedNumbers = 64;

  // Called before each step of Save(). Returning false stops the save right there and leaves
  // the disk as a crash at that moment would; Save() then returns false.
  using SaveHook = std::function<bool(SaveStep)>;

  // A store that lives in memory only: Load() and Save() do nothing and succeed.
  PrefsStore() = default;
  // A store kept in `file` (e.g. <data dir>/prefs.json). Starts empty until Load().
  explicit PrefsStore(std::filesystem::path file);

  // Replaces the contents with what the file holds. Returns true when the file was sound or
  // absent (a fresh installation); false when something had to be recovered: the file was
  // damaged or unreadable (the last good copy or an empty store is used instead), or entries
  // were skipped. Every recovery is logged.
  bool Load();
  // Commits the contents to the file, creating its directory if needed. Returns false and logs
  // the path and the reason if it cannot; the values in memory stay either way.
  bool Save();

  // The int stored under `key`, or `default_value` if the key is absent or holds a string.
  int GetInt(std::string_view key, int default_value = 0) const;
  void SetInt(std::string_view key, int value);
  // The string stored under `key`, or `default_value` if the key is absent or holds an int.
  std::string GetString(std::string_view key, std::string default_value = "") const;
  void SetString(std::string_view key, std::string value);
  bool HasKey(std::string_view key) const;

  // Every key, sorted.
  std::vector<std::string> Keys() const;
  // Every entry as one JSON object, ints as numbers and strings as strings.
  nlohmann::json ToJson() const;
  // The contents become the entries of `object` (as ToJson gives them); other kinds of values
  // are left out.
  void ReplaceWith(const nlohmann::json& object);

  // Empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }
  void SetSaveHook(SaveHook hook) { save_hook_ = std::move(hook); }

 private:
  using Value = std::variant<int, std::string>;
  using Entries = std::map<std::string, Value, std::less<>>;
  struct Snapshot;

  void Assign(std::string_view key, Value value);
  static Snapshot Read(const std::filesystem::path& path);
  // Takes the entries of a sound snapshot of `path`; returns false if some were skipped.
  bool Accept(Snapshot snapshot, const std::filesystem::path& path);
  void LoadBackup();
  bool Step(SaveStep step) const;
  bool KeepBackup() const;
  // Moves whatever is not a regular file out of the places of <file>.tmp, .bak and .bak.new.
  bool SetAsideStale() const;

  std::filesystem::path file_;
  Entries entries_;
  SaveHook save_hook_;
  // The file on disk could not be loaded nor moved aside: Save() must not make it the last good
  // copy, as the current .bak may be the only sound one.
  bool file_broken_ = false;
};

// The store Prefs:: works on right now (the installed one, or the built-in one in memory).
PrefsStore& ActivePrefsStore();

}  // namespace sky

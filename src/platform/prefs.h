#pragma once

#include <string>
#include <string_view>

namespace sky {

class PrefsStore;

// The player's saved progress as game code sees it: ints and strings by key, kept across scenes
// and runs. Each key holds one int or one string; no key is ever removed. Reads are in-memory
// lookups, cheap enough for every frame. Changes stay in memory until Save().
class Prefs {
 public:
  Prefs() = delete;

  // The int under `key`, or `default_value` if the key is absent or holds a string.
  static int GetInt(std::string_view key, int default_value = 0);
  static void SetInt(std::string_view key, int value);
  // The string under `key`, or `default_value` if the key is absent or holds an int.
  static std::string GetString(std::string_view key, std::string default_value = "");
  static void SetString(std::string_view key, std::string value);
  static bool HasKey(std::string_view key);
  // Commits every change to disk. Returns false if that failed (the log says why); the values
  // stay in memory either way.
  static bool Save();

  // The engine's business, not the game's: installs the store the calls above work on. The
  // store is not owned and must outlive its use. With nullptr (and before any call) they work on
  // a built-in store that lives in memory only and never touches the disk; Use(nullptr) also
  // empties it, so each test of game rules can start from nothing.
  static void Use(PrefsStore* store);
};

}  // namespace sky

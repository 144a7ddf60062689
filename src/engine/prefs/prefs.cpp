/*
 * Routes the static Prefs calls to one current store: the installed one, or an in-memory fallback
 * when none is installed. Each call looks the store up afresh, so Use() takes effect at once.
 */
#include "platform/prefs.h"

#include <utility>

#include "engine/prefs/prefs_store.h"

namespace sky {
namespace {

PrefsStore& InMemory() {
  static PrefsStore store;
  return store;
}

PrefsStore*& Installed() {
  static PrefsStore* store = nullptr;
  return store;
}

PrefsStore& Current() {
  return Installed() ? *Installed() : InMemory();
}

}  // namespace

PrefsStore& ActivePrefsStore() {
  return Current();
}

int Prefs::GetInt(std::string_view key, int default_value) {
  return Current().GetInt(key, default_value);
}

void Prefs::SetInt(std::string_view key, int value) {
  Current().SetInt(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string default_value) {
  return Current().GetString(key, std::move(default_value));
}

void Prefs::SetString(std::string_view key, std::string value) {
  Current().SetString(key, std::move(value));
}

bool Prefs::HasKey(std::string_view key) {
  return Current().HasKey(key);
}

bool Prefs::Save() {
  return Current().Save();
}

// Only the pointer is kept, so the store must outlive its use here. Passing null also empties the
// in-memory store, so values from earlier use do not reappear.
void Prefs::Use(PrefsStore* store) {
  Installed() = store;
  if (!store) InMemory() = PrefsStore();
}

}  // namespace sky

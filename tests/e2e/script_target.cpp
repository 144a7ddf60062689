/*
 * Gives scripted steps something to act on: the methods change stored keys, a field or the object
 * itself, and Describe binds each to the name a script uses.
 */
#include "script_target.h"

#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky::test {

void ScriptTarget::AddCoins(int coins) {
  // Reads before writing, so repeated calls add up: 100 stored and 25 added gives 125.
  Prefs::SetInt("Coin", Prefs::GetInt("Coin") + coins);
}

void ScriptTarget::Grant(std::string reward) {
  Prefs::SetString("Reward", std::move(reward));
}

void ScriptTarget::Mark() {
  markedFrame = Time::frameCount();
}

void ScriptTarget::Vanish() {
  Destroy(&gameObject());
}

// Scripts and error messages use these strings, so renaming one breaks the session tests.
void ScriptTarget::Describe(TypeInfo<ScriptTarget>& t) {
  t.Field("turnSpeed", &ScriptTarget::turnSpeed)
      .Field("hits", &ScriptTarget::hits)
      .Field("markedFrame", &ScriptTarget::markedFrame)
      .Field("buddy", &ScriptTarget::buddy)
      .ClassField("rounds", &ScriptTarget::rounds)
      .Method("Hit", &ScriptTarget::Hit)
      .Method("AddCoins", &ScriptTarget::AddCoins)
      .Method("Grant", &ScriptTarget::Grant)
      .Method("Mark", &ScriptTarget::Mark)
      .Method("Follow", &ScriptTarget::Follow)
      .Method("Vanish", &ScriptTarget::Vanish);
}

void RegisterEndToEndTypes() {
  TypeOf<ScriptTarget>();
}

}  // namespace sky::test

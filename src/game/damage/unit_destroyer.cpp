/*
 * Turns damage into the stages of a unit's death. Start checks the content and gives the bar its
 * full health; after that SetDamage drives everything, calling the derived SetBlame and Die as
 * thresholds are passed. blameFlag and done make the blame stage and the payment happen once,
 * while Die may run many times and must bear it.
 */
#include "game/damage/unit_destroyer.h"

#include "game/damage/destroyer_parts.h"
#include "game/damage/enemy_health_bar.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {

void UnitDestroyer::Describe(TypeInfo<UnitDestroyer>& t) {
  t.Field("health", &UnitDestroyer::health)
      .Field("blameHealth", &UnitDestroyer::blameHealth)
      .Field("maxhealth", &UnitDestroyer::maxhealth)
      .Field("blamePos", &UnitDestroyer::blamePos)
      .Field("blameFlag", &UnitDestroyer::blameFlag)
      .Field("blameParticle", &UnitDestroyer::blameParticle)
      .Field("destroyParticle", &UnitDestroyer::destroyParticle)
      .Field("Reward", &UnitDestroyer::Reward)
      .Range(0)
      .Field("beChangedRenderer", &UnitDestroyer::beChangedRenderer)
      .Field("destroyedTexture", &UnitDestroyer::destroyedTexture)
      .Field("done", &UnitDestroyer::done)
      .Field("sBullet", &UnitDestroyer::sBullet)
      .Method("SetDamage", &UnitDestroyer::SetDamage)
      .Method("SetBlame", &UnitDestroyer::SetBlame)
      .ContentCheck(&UnitDestroyer::ContentFault);
}

enemyHealthBar* UnitDestroyer::Bar() const {
  return GetComponent<enemyHealthBar>();
}

std::optional<std::string> UnitDestroyer::ContentFault() const {
  std::string faults;
  // Faults are joined with a semicolon, so one warning names them all.
  auto add = [&faults](const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; };
  if (!blameParticle) add("no blameParticle: its blame stage would show no fire");
  if (destroyedTexture.size() < beChangedRenderer.size())
    add(std::to_string(beChangedRenderer.size()) + " renderers to burn but " +
        std::to_string(destroyedTexture.size()) + " burnt textures");
  if (faults.empty()) return std::nullopt;
  return faults;
}

void UnitDestroyer::Start() {
  if (auto fault = ContentFault())
    LogWarning(std::string(type().name) + " on \"" + gameObject().name() + "\": " + *fault);
  if (enemyHealthBar* bar = Bar()) bar->InitHealth(health);
}

void UnitDestroyer::SetDamage(int damage) {
  health -= static_cast<float>(damage);
  enemyHealthBar* bar = Bar();
  // With maxhealth 200, a hit that leaves 150 sets the fill to 0.75.
  if (bar && bar->hat && maxhealth > 0) bar->hat->SetFillAmount(health / maxhealth);
  if (health < blameHealth && !blameFlag) {
    // Raised before the call, so damage arriving from within SetBlame cannot enter the stage
    // again.
    blameFlag = true;
    SetBlame();
  }
  // Not an else branch: with blameHealth 20, a hit from 100 to -5 runs SetBlame and then Die.
  if (health <= 0) Die();
  // The bar pointer was fetched before Die, so a Die that deleted the object at once would leave
  // it dangling. Removal has to be delayed, as trucks and ships do.
  if (bar) bar->RecvHealthVal(health);
}

void UnitDestroyer::PayRewardOnce() {
  if (done) return;
  done = true;
  destroyer::PayReward(gameObject(), Reward);
}

}  // namespace sky

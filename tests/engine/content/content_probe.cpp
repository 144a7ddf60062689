/*
 * Ties the members of two test behaviours to the names scene files use for them, so the loader can
 * set them. It bounds count to 0 and up, and has ContractProbe answer for its own validity once
 * its fields are set.
 */
#include "content_probe.h"

#include "platform/reflect.h"

namespace sky::test {

void ContentProbe::Describe(TypeInfo<ContentProbe>& t) {
  t.Field("turnSpeed", &ContentProbe::turnSpeed)
      .Field("count", &ContentProbe::count)
      .Range(0)
      .Field("armed", &ContentProbe::armed)
      .Field("label", &ContentProbe::label)
      .Field("offset", &ContentProbe::offset)
      .Field("target", &ContentProbe::target)
      .Field("peer", &ContentProbe::peer)
      .Field("squad", &ContentProbe::squad)
      .Field("spawn", &ContentProbe::spawn);
}

void ContractProbe::Describe(TypeInfo<ContractProbe>& t) {
  t.Field("armed", &ContractProbe::armed)
      .Field("spawn", &ContractProbe::spawn)
      .ContentCheck(&ContractProbe::ContentFault);
}

// Returning nothing means the content is sound; an unarmed probe passes with or without a
// template.
std::optional<std::string> ContractProbe::ContentFault() const {
  if (armed && !spawn) return "armed without a spawn template";
  return std::nullopt;
}

void RegisterContentTestTypes() {
  TypeOf<ContentProbe>();
  TypeOf<ContractProbe>();
}

}  // namespace sky::test

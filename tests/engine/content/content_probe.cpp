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

void RegisterContentTestTypes() {
  TypeOf<ContentProbe>();
}

}  // namespace sky::test

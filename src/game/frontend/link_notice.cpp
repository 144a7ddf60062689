/*
 * Watches the failure count of StoreLink and shows a text for a while when it changes. No callback
 * is involved: Update compares the count with the last one seen.
 */
#include "game/frontend/link_notice.h"

#include "game/frontend/store_link.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void LinkNotice::Start() {
  if (!label) label = GetComponent<Text>();
  // Failures from before this start are not reported.
  seen_ = StoreLink::failures();
  if (label) label->text.clear();
}

void LinkNotice::Update() {
  if (!label) return;
  const int failures = StoreLink::failures();
  if (failures != seen_) {
    seen_ = failures;
    // A further failure while the notice shows restarts its time.
    until_ = Time::unscaledTime() + seconds;
    label->text = failedText;
  }
  if (until_ >= 0 && Time::unscaledTime() >= until_) {
    until_ = -1;
    label->text.clear();
  }
}

void LinkNotice::Describe(TypeInfo<LinkNotice>& t) {
  t.Field("label", &LinkNotice::label)
      .Field("failedText", &LinkNotice::failedText)
      .Field("seconds", &LinkNotice::seconds);
}

}  // namespace sky

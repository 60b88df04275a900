#include "character/change_hair.h"

#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(ChangeHair)
void ChangeHair::Reflect(TypeBuilder<ChangeHair>& t) {
  t.field("Hairs", &ChangeHair::Hairs)
      .field("count", &ChangeHair::count)
      .field("lastCount", &ChangeHair::lastCount)
      .op("DoChangeHair", &ChangeHair::DoChangeHair);
}

void ChangeHair::DoChangeHair() {
  if (Hairs.empty()) return;
  const int n = int(Hairs.size());
  // NOTE: `count` comes from data; an index outside the list is taken modulo its length rather
  // than read past it.
  lastCount = ((count % n) + n) % n;
  count = lastCount + 1;
  if (count >= n) count = 0;
  if (GameObject* last = Hairs[size_t(lastCount)].get()) last->SetActive(false);
  if (GameObject* next = Hairs[size_t(count)].get()) next->SetActive(true);
}

}  // namespace fh

/*
 * Polls one value of a folk's record and eases an image's fill and colour toward it. Start()
 * settles the folk's name before the first TargetValue(), which needs it for the lookup, and
 * Update() repeats the reading each frame. Reading also drains the shared record.
 */
#include "folks/folk_health_bar.h"

#include <algorithm>

#include "folks/folk_feeder.h"
#include "folks/folks_life_support_system.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace fh {

FH_DEFINE_TYPE(FolkHealthBar)
void FolkHealthBar::Reflect(TypeBuilder<FolkHealthBar>& t) {
  t.field("FolkName", &FolkHealthBar::FolkName)
      .field("BarType", &FolkHealthBar::BarType)
      .field("bar", &FolkHealthBar::bar)
      .field("ColorLine", &FolkHealthBar::ColorLine);
}

float FolkHealthBar::TargetValue() {
  FolksLifeSupportSystem* folks = FolksLifeSupportSystem::Instance();
  if (!folks) return 0.05f / 2;  // the defaults' Min / Max
  Char* folk = FolkName.empty() ? nullptr : folks->GetChar(FolkName);
  if (!folk) {
    if (!missingFolkLogged_) {
      missingFolkLogged_ = true;
      Log::Error("FolkHealthBar on '" + gameObject().name() + "': no folk named '" + FolkName +
                 "' in the folk records");
    }
    return folks->Min / folks->Max;
  }
  // The stored fields date from the last drain, so they must be brought up to now before the
  // division.
  folks->InGameStatUpdate(folk);
  return (BarType == FoodType::Health ? folk->Health : folk->Mood) / folks->Max;
}

void FolkHealthBar::Show(float fill) {
  if (!bar) return;
  bar->fillAmount = fill;
  bar->color = ColorLine.Evaluate(fill);
}

void FolkHealthBar::Start() {
  if (FolkName.empty()) {
    if (FolkFeeder* f = FindObjectOfType<FolkFeeder>()) FolkName = f->FolkName;
  }
  Show(TargetValue());
}

void FolkHealthBar::Update() {
  if (!bar) return;
  const float target = TargetValue();
  // A 0.02 s frame moves the fill from 0.5 toward 1 by 0.01. Without the cap, a 3 s frame would
  // overshoot the target.
  const float k = std::min(Time::deltaTime, 1.0f);
  Show(bar->fillAmount + (target - bar->fillAmount) * k);
}

}  // namespace fh

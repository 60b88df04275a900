/*
 * Lets a developer watch and change how fast one folk's needs drain. The record is looked up by
 * name on each press and each frame, so no pointer to it is held between calls.
 */
#include "folks/folk_dying_coeff_debug.h"

#include <fmt/format.h>

#include "folks/folks_life_support_system.h"
#include "framework/config/build_config_util.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace fh {

FH_DEFINE_TYPE(FolkDyingCoeffDebug)
void FolkDyingCoeffDebug::Reflect(TypeBuilder<FolkDyingCoeffDebug>& t) {
  t.field("Text", &FolkDyingCoeffDebug::Text)
      .field("Name", &FolkDyingCoeffDebug::Name)
      .op("Up", &FolkDyingCoeffDebug::Up);
}

namespace {
// Null both when the life support system does not exist and when it returns no record, so callers
// need one test.
Char* FolkNamed(const std::string& name) {
  FolksLifeSupportSystem* folks = FolksLifeSupportSystem::Instance();
  return folks ? folks->GetChar(name) : nullptr;
}
}  // namespace

void FolkDyingCoeffDebug::OnEnable() {
  if (!Vantor::BuildConfigUtil::DevelopmentBuild()) Destroy(&gameObject());
}

void FolkDyingCoeffDebug::Up(float amount) {
  if (Char* folk = FolkNamed(Name)) {
    // Adds to the current values without a limit; a negative amount lowers them.
    folk->HealthDropCoefficient += amount;
    folk->MoodDropCoefficient += amount;
  }
}

void FolkDyingCoeffDebug::Update() {
  Char* folk = FolkNamed(Name);
  if (Text && folk) Text->text = fmt::format("{}", folk->HealthDropCoefficient);
}

}  // namespace fh

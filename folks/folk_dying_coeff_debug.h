// FolkDyingCoeffDebug: a development-build panel that shows one folk's health drain coefficient
// and raises both of its coefficients from a button (Up(amount)). In any other build it removes
// its own object when enabled. A name with no record shows nothing and Up does nothing.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class Text;

class FolkDyingCoeffDebug : public Component {
  FH_COMPONENT(FolkDyingCoeffDebug, Component)
 public:
  Ref<fh::Text> Text;
  std::string Name;

  void Up(float amount);

  void OnEnable() override;
  void Update() override;
};

}  // namespace fh

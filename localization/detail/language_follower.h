// The part that LocalizeText and LocalizeImage share: Apply() at Start and after every change of
// language, until the component is destroyed.
#pragma once

#include "platform/core/component.h"

namespace fh::detail {

class LanguageFollower : public Component {
 public:
  void Start() override;
  void OnDestroy() override;

  /// Shows the current language's text or picture.
  virtual void Apply() = 0;

 private:
  int subscription_ = 0;
};

}  // namespace fh::detail

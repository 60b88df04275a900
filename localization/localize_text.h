// LocalizeText: shows the localized text of `Key` on its object, and again after every change of
// language.
//
// The text goes to every component of the object that has the bindable operation SetText(string)
// (the screen-space text label and the world-space text mesh both have it). With `UseLevelName`
// the key is the name of the scene now loaded ("Loader"). A key in no table leaves the text the
// scene data set.
#pragma once

#include <string>

#include "localization/detail/language_follower.h"

namespace fh {

class LocalizeText : public detail::LanguageFollower {
  FH_COMPONENT(LocalizeText, Component)
 public:
  std::string Key;
  bool UseLevelName = false;

  /// Looks the key up and sets the text (what Start and every language change do).
  void Apply() override;
};

}  // namespace fh

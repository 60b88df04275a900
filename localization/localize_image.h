// LocalizeImage: shows a per-language picture on its object's image, and again after every change
// of language.
//
// The picture's resource path is "Textures/" + Localization::Get(Key) (with a `Prefix`:
// "Textures/<Prefix>/" + ...). Keys that are in no table resolve to Key + "_" + locale id, so the
// pictures are named "logo_de", "logo_en", ... The path goes to every component of the object
// that has the bindable operation SetOverrideSprite(string): the image loads that sprite as its
// override picture, and a missing sprite clears the override so the image's own picture shows.
#pragma once

#include <string>

#include "localization/detail/language_follower.h"

namespace fh {

class LocalizeImage : public detail::LanguageFollower {
  FH_COMPONENT(LocalizeImage, Component)
 public:
  std::string Key;
  std::string Prefix;

  /// The resource path of the current language's picture.
  std::string ResourcePath() const;
  /// Hands the path to the image (what Start and every language change do).
  void Apply() override;
};

}  // namespace fh

// ParentsSettings: the addresses of the parents' area, as build settings (the configuration's
// setting under the key, else the global one, else the default here).
//
//   "SupportEmail"  support@corvello.example      the support and problem-report mail address
//   "MakerSite"     https://www.corvello.example  the maker's web site
//   "FeedbackUrl"   <MakerSite>/feedback/         the rating page when no store link is present
//   "PrivacyUrl"    <MakerSite>/privacy/          the privacy page
#pragma once

#include <string>

namespace Vantor {

struct ParentsSettings {
  static std::string SupportEmail();
  static std::string MakerSite();
  static std::string FeedbackUrl();
  static std::string PrivacyUrl();
  /// "mailto:" + the support address.
  static std::string ContactUrl();
  /// The problem-report mail: the contact link with its subject and body.
  static std::string NegativeReviewUrl();
};

}  // namespace Vantor

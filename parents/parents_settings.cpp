/*
 * Resolves the addresses from build settings on each call and derives some from others: a changed
 * "MakerSite" also moves the feedback and privacy links, unless those have settings of their own.
 */
#include "parents/parents_settings.h"

#include "framework/config/build_config_util.h"

namespace Vantor {
namespace {

std::string Setting(const char* key, const std::string& defValue) {
  return BuildConfigUtil::Get(key, BuildConfigUtil::Global(key, defValue));
}

}  // namespace

std::string ParentsSettings::SupportEmail() { return Setting("SupportEmail", "support@corvello.example"); }
std::string ParentsSettings::MakerSite() { return Setting("MakerSite", "https://www.corvello.example"); }
std::string ParentsSettings::FeedbackUrl() { return Setting("FeedbackUrl", MakerSite() + "/feedback/"); }
std::string ParentsSettings::PrivacyUrl() { return Setting("PrivacyUrl", MakerSite() + "/privacy/"); }
std::string ParentsSettings::ContactUrl() { return "mailto:" + SupportEmail(); }

std::string ParentsSettings::NegativeReviewUrl() {
  // Subject and body are percent-encoded because a mail link cannot hold plain spaces. The
  // adjacent literals join into one string, so the "%" that ends one and the "20" that starts the
  // next form a single "%20".
  return ContactUrl() +
         "?subject=Report%20a%20problem&body=If%20you%20have%20any%20problems%20or%20dislikes%20with%20our%"
         "20app%20"
         "don't%20hesitate%20to%20contact%20us.";
}

}  // namespace Vantor

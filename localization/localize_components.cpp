#include "localization/localization.h"
#include "localization/localize_image.h"
#include "localization/localize_text.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

FH_DEFINE_TYPE(fh::LocalizeText)
FH_DEFINE_TYPE(fh::LocalizeImage)

namespace fh {

namespace {

bool IsOfType(const TypeInfo& type, std::string_view name) {
  for (const TypeInfo* t = &type; t; t = t->base) {
    if (t->name == name) return true;
  }
  return false;
}

// How the localization components reach text and image components without depending on their
// folders: every component of the object with a one-string bindable operation of that name.
// Components of the type named `skip` (or derived from it) are passed over.
int CallStringOp(GameObject& go, std::string_view op, const std::string& value, std::string_view skip = {}) {
  int calls = 0;
  // A copy: a call may add or remove components.
  std::vector<Component*> components;
  for (const auto& c : go.components()) components.push_back(c.get());
  for (Component* c : components) {
    if (!skip.empty() && IsOfType(c->GetTypeInfo(), skip)) continue;
    const OpInfo* info = c->GetTypeInfo().FindOp(op);
    if (!info || info->arg != ArgKind::String) continue;
    info->call(*c, Arg{value});
    ++calls;
  }
  return calls;
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] Following the language
// -----------------------------------------------------------------------------------------------

void detail::LanguageFollower::Start() {
  Ref<LanguageFollower> self(this);
  subscription_ = Localization::SubscribeOnChanged([self] {
    if (LanguageFollower* f = self.get()) f->Apply();
  });
  Apply();
}

void detail::LanguageFollower::OnDestroy() {
  if (subscription_) Localization::UnsubscribeOnChanged(subscription_);
  subscription_ = 0;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] LocalizeText
// -----------------------------------------------------------------------------------------------

void LocalizeText::Reflect(TypeBuilder<LocalizeText>& t) {
  t.field("Key", &LocalizeText::Key).field("UseLevelName", &LocalizeText::UseLevelName);
}

void LocalizeText::Apply() {
  if (UseLevelName) Key = Engine::Current().scenes().activeScene().name;
  if (!Localization::HasKey(Key)) return;
  // NOTE: an input field also takes SetText, but its text is what the user typed: a localized
  // label beside it must not overwrite that, so input fields are passed over.
  CallStringOp(gameObject(), "SetText", Localization::Get(Key), "InputField");
}

// -----------------------------------------------------------------------------------------------
// [SECTION] LocalizeImage
// -----------------------------------------------------------------------------------------------

void LocalizeImage::Reflect(TypeBuilder<LocalizeImage>& t) {
  t.field("Key", &LocalizeImage::Key).field("Prefix", &LocalizeImage::Prefix);
}

std::string LocalizeImage::ResourcePath() const {
  const std::string name = Localization::Get(Key);
  return Prefix.empty() ? "Textures/" + name : "Textures/" + Prefix + "/" + name;
}

void LocalizeImage::Apply() { CallStringOp(gameObject(), "SetOverrideSprite", ResourcePath()); }

}  // namespace fh

/*
 * Turns the stored parents data into icon buttons, and a passed gate into an opened store page.
 * Update polls until there is data, filters it once and has UpdateApps build the buttons. A press
 * shows the gate and records its button as Sender; the gate's completion then reaches DoViewApp,
 * which reads the app's index back from the button's name for ViewApp. That index counts in the
 * filtered list, so the list must keep its order while the buttons exist.
 */
#include "promo/more_games.h"

#include <algorithm>
#include <charconv>

#include "framework/messaging/actuators.h"
#include "framework/util/base64.h"
#include "parents/for_parents_helper.h"
#include "parents/gated_link.h"
#include "parents/math_unlocker.h"
#include "parents/parents_settings.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace Vantor {
namespace {

// Store links come from downloaded data; on this device only web pages can be opened from here.
bool IsWebAddress(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    return url.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); });
  };
  return starts("http://") || starts("https://");
}

// The icon of a stored app: Base64 of a dimensioned PNG.
fh::TexturePtr DecodeIcon(const std::string& image) {
  // Bad Base64 and bytes that do not divide both end in nullptr, which UpdateApps logs while
  // keeping the button.
  const auto bytes = Base64::Decode(image);
  const auto parts = bytes ? ForParentsHelper::DivideDimensionedPngToComponents(*bytes) : std::nullopt;
  return parts ? fh::Texture::Decode(parts->png, "stored icon") : nullptr;
}

}  // namespace

FH_DEFINE_TYPE(MoreGames)
void MoreGames::Reflect(fh::TypeBuilder<MoreGames>& t) {
  t.field("_root", &MoreGames::_root)
      .field("_title", &MoreGames::_title)
      .field("_appButtonPrefab", &MoreGames::_appButtonPrefab)
      .field("_max", &MoreGames::_max);
  // NOTE: ViewApp is not bindable: a link bound to a button would leave without the gate.
}

void MoreGames::Awake() {
  if (!_root) _root = &gameObject();
  if (_title) _title->SetActive(false);
}

void MoreGames::OnEnable() {
  fh::Ref<MoreGames> self(this);
  completeHandler_ = MathUnlocker::OnComplete().Add([self] {
    if (self) self->DoViewApp();
  });
}

void MoreGames::OnDisable() {
  MathUnlocker::OnComplete().Remove(completeHandler_);
  completeHandler_ = 0;
}

void MoreGames::Update() {
  if (_drawed) return;
  ForParentsHelper* helper = ForParentsHelper::Instance();
  if (!helper || !helper->DownloadFinished) return;
  _forParentsData = ForParentsHelper::GetData();
  // Set before UpdateApps runs, so drawing is tried once even if it stops early for want of a root
  // or template; without data it stays false and the next frame looks again.
  _drawed = _forParentsData.has_value();
  if (!_drawed) return;
  const StoreType store = ForParentsHelper::BuildStore();
  // Filtering before any button is made keeps button number and list position equal: if app 1 of
  // three goes, app 2 becomes "appButton_1".
  std::erase_if(_forParentsData->apps, [&](const ApplicationData& app) {
    const std::string link = StoreLink(app, store).value_or("");
    return !IsLinkPresent(link) || !IsWebAddress(link);
  });
  UpdateApps();
}

void MoreGames::UpdateApps() {
  if (!_forParentsData || _forParentsData->apps.empty()) return;
  if (_title) _title->SetActive(true);
  if (!_root) return;
  // What the panel held before (placeholders of the layout) goes, so only app buttons are left.
  fh::Transform& root = _root->transform();
  while (root.childCount() > 0) {
    fh::GameObject& old = root.GetChild(0)->gameObject();
    // Detaching lowers childCount and so ends the loop, whenever Destroy takes effect.
    old.transform().DetachFromParent();
    fh::Destroy(&old);
  }
  if (_max <= 0) _max = kDefaultMax;
  if (!_appButtonPrefab) {
    fh::Log::Errorf("MoreGames on \"{}\": _appButtonPrefab is not set", gameObject().name());
    return;
  }
  const int count = std::min(static_cast<int>(_forParentsData->apps.size()), _max);
  for (int i = 0; i < count; ++i) {
    fh::TexturePtr picture = DecodeIcon(_forParentsData->apps[i].image);
    fh::GameObject* button = _appButtonPrefab->Instantiate(&root);
    button->setName(kButtonPrefix + std::to_string(i));
    if (picture) {
      if (auto* image = button->GetComponent<fh::Image>()) {
        image->sprite = std::make_shared<fh::Sprite>(fh::Sprite::FromTexture(picture, {0, 0}));
      }
    } else {
      fh::Log::Errorf("MoreGames: the stored icon of app {} cannot be read", i);
    }
    if (auto* proxy = button->GetComponent<DelegateProxy>()) {
      fh::Ref<MoreGames> self(this);
      fh::Ref<fh::GameObject> pressed(button);
      proxy->Subscribe([self, pressed] {
        if (self && pressed) self->Press(pressed.get());
      });
    } else {
      fh::Log::Errorf("MoreGames: the button template \"{}\" has no DelegateProxy", _appButtonPrefab->path());
    }
    button->transform().setLocalScale({1, 1, 1});
    button->SetActive(true);
  }
}

void MoreGames::Press(fh::GameObject* button) {
  // Every press asks, even with a request pending: the pressed button replaces it.
  MathUnlocker::ShowGlobal(nullptr);
  // Written after ShowGlobal, so this button stands as Sender whatever that call left there.
  MathUnlocker::Sender() = GateSender::Object(button);
}

void MoreGames::DoViewApp() {
  if (!_root) return;
  fh::Transform& root = _root->transform();
  for (int c = 0; c < root.childCount(); ++c) {
    const fh::GameObject& child = root.GetChild(c)->gameObject();
    // A pass asked for elsewhere also arrives here; its Sender matches no child, and nothing
    // opens.
    if (!MathUnlocker::Sender().Is(&child)) continue;
    const std::string& name = child.name();
    if (!name.starts_with(kButtonPrefix)) return;
    const char* first = name.data() + std::char_traits<char>::length(kButtonPrefix);
    const char* last = name.data() + name.size();
    int index = -1;
    const auto [end, error] = std::from_chars(first, last, index);
    // The whole rest of the name must be a number: "appButton_7" gives 7, while "appButton_" and
    // "appButton_7x" open nothing.
    if (error == std::errc() && end == last && first != last) ViewApp(index);
    return;
  }
}

void MoreGames::GetUrl(int index, std::string& url) const {
  ForParentsHelper::AppLink(_forParentsData, index, url);
}

void MoreGames::ViewApp(int index) {
  // The fallback goes in first because GetUrl leaves url alone when the app has no link.
  std::string url = ParentsSettings::MakerSite();
  GetUrl(index, url);
  GatedLink::OpenNow(url, "Open Application URL: " + url);
}

}  // namespace Vantor

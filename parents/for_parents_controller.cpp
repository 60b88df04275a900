/*
 * Runs the parents' page as a wait repeated each frame that ends in one draw. Update polls the
 * helper until its download has ended and a stored copy can be parsed, removes the apps without a
 * usable link, builds the icon grid and sets `_drawed`, after which it does nothing more. Taps
 * come in through one subscription made in Awake and are sent on by object name to the same public
 * methods that Reflect binds as operations. The subscription form passes its address to the helper
 * through the preferences, not through an argument. Button indices refer to the reduced app list,
 * so that list must not change after drawing.
 */
#include "parents/for_parents_controller.h"

#include "framework/tracking/event_tracker.h"
#include "framework/util/base64.h"
#include "localization/localization.h"
#include "parents/for_parents_helper.h"
#include "parents/gated_link.h"
#include "parents/parents_settings.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scrollable_area.h"
#include "platform/ui/text.h"

namespace Vantor {
namespace {

// Begun in Subscribe and ended in both CloseSubscribe and PostEmail, so all three have to use the
// same text for the timing to match up.
constexpr const char* kSubscribeEvent = "View Subscribe Window";

// Writes to a TextMesh, a Text or both, whichever the object carries, so a status panel may be
// built from either kind.
void SetText(fh::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* mesh = object->GetComponent<fh::TextMesh>()) mesh->text = text;
  if (auto* label = object->GetComponent<fh::Text>()) label->text = text;
}

// Scene references may be unset. Skipping them here lets callers switch optional parts without a
// test of their own.
void SetActive(const fh::Ref<fh::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

fh::GameObject* Named(std::string_view path) { return fh::GameObject::Find(path); }

}  // namespace

FH_DEFINE_TYPE(ForParentsController)
void ForParentsController::Reflect(fh::TypeBuilder<ForParentsController>& t) {
  // These strings are the names by which scene data and buttons reach the members, so renaming one
  // breaks its binding although the code still compiles. `_drawed`, `_confirmAge` and `_rating`
  // are left out because they are run-time state.
  t.field("_appButtonPrefab", &ForParentsController::_appButtonPrefab)
      .field("_moreGamesBlockTitle", &ForParentsController::_moreGamesBlockTitle)
      .field("_columsForApps", &ForParentsController::_columsForApps)
      .field("_rateButton", &ForParentsController::_rateButton)
      .field("_rateStars", &ForParentsController::_rateStars)
      .field("_preloader", &ForParentsController::_preloader)
      .field("_subscribeForm", &ForParentsController::_subscribeForm)
      .field("_settingsForm", &ForParentsController::_settingsForm)
      .field("_reviewURL", &ForParentsController::_reviewURL)
      .field("_contactURL", &ForParentsController::_contactURL)
      .field("_privacyURL", &ForParentsController::_privacyURL)
      .field("_negativeReviewURL", &ForParentsController::_negativeReviewURL)
      .op("Subscribe", &ForParentsController::Subscribe)
      .op("CloseSubscribe", &ForParentsController::CloseSubscribe)
      .op("PostEmail", &ForParentsController::PostEmail)
      .op("ForgetEmail", &ForParentsController::ForgetEmail)
      .op("Rate", &ForParentsController::Rate)
      .op("SetRating", &ForParentsController::SetRating)
      .op("Contact", &ForParentsController::Contact)
      .op("Privacy", &ForParentsController::Privacy)
      .op("ViewApp", &ForParentsController::ViewApp);
}

void ForParentsController::Awake() {
  // Addresses are settings; scene data may name its own.
  if (_reviewURL.empty()) _reviewURL = ParentsSettings::FeedbackUrl();
  if (_contactURL.empty()) _contactURL = ParentsSettings::ContactUrl();
  if (_privacyURL.empty()) _privacyURL = ParentsSettings::PrivacyUrl();
  if (_negativeReviewURL.empty()) _negativeReviewURL = ParentsSettings::NegativeReviewUrl();
  // The lambda holds a bare `this`, so its subscription is kept in the member `touches_` and
  // belongs to this component.
  touches_.On(fh::GestureEvent::SimpleTap, [this](const fh::Gesture& g) { OnTap(g); });
}

// The age toggle is found by position: the form's second child, then "ConfirmAge" below it. With
// another layout `_confirmAge` keeps its default of null, and PostEmail then refuses each address.
void ForParentsController::Start() {
  if (_subscribeForm && _subscribeForm->transform().childCount() > 1) {
    if (fh::Transform* toggle = _subscribeForm->transform().GetChild(1)->Find("ConfirmAge")) {
      _confirmAge = toggle->gameObject().GetComponent<fh::Toggle>();
    }
  }
  SetActive(_rateButton, false);
  SetActive(_rateStars, false);
}

// The text goes to a child named "Text"; a panel without that child is still shown, with whatever
// it contains.
void ForParentsController::ShowStatus(const char* key, const char* english) {
  if (!_preloader) return;
  _preloader->SetActive(true);
  if (fh::Transform* text = _preloader->transform().Find("Text")) {
    SetText(&text->gameObject(), fh::Localization::Get(key, std::string(english)));
  }
}

// The order of the tests matters. A running download shows the loading text even when an older
// copy is stored. Without a helper the first test is passed over and GetData gives nullopt, so the
// second text appears.
void ForParentsController::Update() {
  if (_drawed) return;
  ForParentsHelper* helper = ForParentsHelper::Instance();
  if (helper && !helper->DownloadFinished) {
    ShowStatus("parents_loading", "Content is loading. Please wait.");
    return;
  }
  // GetData parses the stored JSON anew on each call, so the result is kept in a member for
  // drawing and for later taps.
  _forParentsData = ForParentsHelper::GetData();
  if (!_forParentsData) {
    ShowStatus("parents_not_loaded", "Content was not loaded. Please, connect to the internet.");
    return;
  }
  SetActive(_preloader, false);
  // Done before DrawApps so that button i, apps[i] and ViewApp(i) mean the same app. If the second
  // of three apps has a link of 4 characters, it goes and the third app becomes index 1.
  std::erase_if(_forParentsData->apps, [&](const ApplicationData& app) {
    std::optional<std::string> link = StoreLink(app, ForParentsHelper::BuildStore());
    return !link || !IsLinkPresent(*link);
  });
  SetActive(_rateStars, true);
  SetActive(_rateButton, true);
  DrawApps();
  // Set even when DrawApps gave up early, so a scene without the camera or the block logs its
  // error once and not on each frame.
  _drawed = true;
}

void ForParentsController::DrawApps() {
  // An empty list must stop here: the row formula below would give (0 - 1) / 5 + 1 = 1 row for
  // five columns and lengthen the page for nothing.
  if (_forParentsData->apps.empty()) return;
  SetActive(_moreGamesBlockTitle, true);
  fh::Camera* camera = fh::Camera::main();
  fh::GameObject* block = Named("More Games Block");
  if (!camera || !block || !_appButtonPrefab) {
    fh::Log::Error(
        "ForParentsController: the main camera, \"More Games Block\" or _appButtonPrefab is missing");
    return;
  }
  // World units per pixel. An orthographic size of 3.84 gives 2 × 3.84 ÷ 768 = 0.01, so an icon
  // 128 pixels wide takes 1.28 units.
  const float unit = 2 * camera->orthographicSize / kReferenceHeight;
  const auto* blockBox = block->GetComponent<fh::BoxCollider>();
  const float W = blockBox ? blockBox->size.x : 0;
  // C is a divisor below, so a scene value of 0 or less is raised to 1.
  const int C = std::max(1, _columsForApps);
  int firstHeight = 0;
  for (std::size_t i = 0; i < _forParentsData->apps.size(); ++i) {
    const auto bytes = Base64::Decode(_forParentsData->apps[i].image);
    // Bad Base64, a bad header and an undecodable picture all end as a null `picture`. The index
    // still advances, so that cell stays empty and the later buttons keep their numbers.
    const auto parts = bytes ? ForParentsHelper::DivideDimensionedPngToComponents(*bytes) : std::nullopt;
    fh::TexturePtr picture = parts ? fh::Texture::Decode(parts->png, "stored icon") : nullptr;
    if (!picture) {
      fh::Log::Errorf("ForParentsController: the stored icon of app {} cannot be read", i);
      continue;
    }
    const float width = float(picture->Width()),
                height = float(picture->Height());  // the PNG's own size wins
    // The page growth is computed from this one height for all rows, so the icons are expected to
    // share a height.
    if (i == 0) firstHeight = parts->height;
    fh::GameObject* button = fh::Instantiate(*_appButtonPrefab, &block->transform());
    // OnTap reads the index back from this name, so the prefix and the plain decimal number must
    // stay in step with the parsing there.
    button->setName("AppButton_" + std::to_string(i));
    button->SetActive(true);
    // The collider is what a tap hits, so it takes the icon's size in world units.
    if (auto* box = button->GetComponent<fh::BoxCollider>()) box->size = {unit * width, unit * height, 1};
    if (fh::Transform* sprite = button->transform().Find("Sprite")) {
      auto* renderer = sprite->gameObject().GetComponent<fh::SpriteRenderer>();
      if (!renderer) renderer = sprite->gameObject().AddComponent<fh::SpriteRenderer>();
      // 1 / unit pixels per world unit makes the sprite as large as the collider. The pivot is in
      // the middle, which is why the position below adds half an icon.
      renderer->sprite =
          std::make_shared<fh::Sprite>(fh::Sprite::FromTexture(picture, {0.5f, 0.5f}, 1 / unit));
    }
    // Integer remainder and quotient give the cell: with C = 5, i = 7 lands in column 2, row 1.
    const float col = float(static_cast<int>(i) % C), row = float(static_cast<int>(i) / C);
    // With W = 10, C = 5, unit = 0.01 and icons of 128 × 128 pixels, i = 7 gets x = 2 × 2 + 0.64 =
    // 4.64 and y = -0.64 - 1.28 - 0.1 = -2.02, relative to the block.
    button->transform().setLocalPosition(
        {W / float(C) * col + unit * width / 2, -unit * height / 2 - unit * height * row - 0.1f * row, 0});
    button->transform().setLocalScale({1, 1, 1});
  }
  // Division rounded up: 5 apps in 5 columns give 4 / 5 + 1 = 1 row, 6 apps give 5 / 5 + 1 = 2.
  // Two rows of icons 1.28 high lengthen the page by 1.38 × 2 + 0.1 = 2.86.
  const int rows = (static_cast<int>(_forParentsData->apps.size()) - 1) / C + 1;
  OffsetObjects((unit * float(firstHeight) + 0.1f) * float(rows) + 0.1f, unit);
}

// Positions and lengths change relative to their present values, so a second call would shift the
// page again; `_drawed` keeps it to one.
void ForParentsController::OffsetObjects(float offset, float /*unit*/) {
  if (fh::GameObject* area = Named("ScrollableArea")) {
    if (auto* scroll = area->GetComponent<fh::ScrollableArea>()) scroll->ContentLength += offset;
  }
  for (const char* name : {"Under Games Block", "Border/Bottom", "Border/BottomLeft", "Border/BottomRight",
                           "Border/Left", "Border/Right", "ContentArea/Background"}) {
    fh::GameObject* object = Named(name);
    if (!object) continue;  // a missing optional object is skipped
    fh::Vec3 p = object->transform().localPosition();
    p.y -= offset;
    object->transform().setLocalPosition(p);
  }
  // The tiled pieces grow by the same length (their size is in world units here, so offset ÷ unit
  // pixels is `offset`).
  for (const char* name : {"Border/Left", "Border/Right", "ContentArea/Background"}) {
    // These three were moved down by the loop above as well, so each is both shifted and
    // lengthened by `offset`.
    fh::GameObject* object = Named(name);
    auto* renderer = object ? object->GetComponent<fh::SpriteRenderer>() : nullptr;
    if (renderer) renderer->size.y += offset;
  }
}

// The checks for open forms come before the dispatch and hold for taps on world objects only;
// operations bound in Reflect call the methods directly.
void ForParentsController::OnTap(const fh::Gesture& gesture) {
  fh::GameObject* picked = gesture.picked.gameObject();
  if (!picked) return;
  const std::string& name = picked->name();
  // While the form is open only its own controls act; the page behind it waits.
  if (_subscribeForm && _subscribeForm->activeSelf() && name != "PostEmail" && name != "CloseSubscribe")
    return;
  // So does the page behind the settings form, which acts through its own buttons.
  if (_settingsForm && _settingsForm->activeSelf()) return;
  if (name == "Subscribe") return Subscribe();
  if (name == "CloseSubscribe") return CloseSubscribe();
  if (name == "PostEmail") return PostEmail();
  if (name == "ForgetEmail") return ForgetEmail();
  if (name == "Rate") return Rate();
  if (name == "Contact") return Contact();
  if (name == "Privacy") return Privacy();
  // "RatingStar_" has 11 characters, so the digit is at index 11: "RatingStar_4" gives 4, while
  // "RatingStar_0" and "RatingStar_10" match nothing.
  if (name.size() == 12 && name.starts_with("RatingStar_") && name[11] >= '1' && name[11] <= '5') {
    return SetRating(name[11] - '0');
  }
  if (_drawed && name.starts_with("AppButton_")) {
    const std::string digits = name.substr(10);
    // At most five characters, all decimal digits, so std::stoi can neither throw nor overflow.
    // "AppButton_12" gives 12, "AppButton_x" is ignored, and an index past the list is caught in
    // AppLink.
    if (!digits.empty() && digits.size() < 6 && digits.find_first_not_of("0123456789") == std::string::npos) {
      ViewApp(std::stoi(digits));
    }
  }
}

void ForParentsController::Subscribe() {
  // Reset at each opening, so a confirmation given earlier does not count for a new address.
  if (_confirmAge) _confirmAge->isOn = false;
  SetActive(_subscribeForm, true);
  EventTracker::LogTimed(kSubscribeEvent);
}

void ForParentsController::CloseSubscribe() {
  SetActive(_subscribeForm, false);
  EventTracker::EndTimed(kSubscribeEvent);
}

// The two early returns leave the timed event running because the form is still open; hiding the
// form and ending the event belong together.
void ForParentsController::PostEmail() {
  if (!_confirmAge || !_confirmAge->isOn) {
    EventTracker::Log("Subscriber Age Not Confirmed");
    return;
  }
  std::string email;
  if (_subscribeForm) {
    if (fh::Transform* form = _subscribeForm->transform().Find("Form")) {
      if (auto* input = form->gameObject().GetComponentInChildren<fh::InputField>(true)) email = input->text;
    }
  }
  if (!ForParentsHelper::IsValidEmail(email)) {
    EventTracker::Log("Subscriber Email Not Valid");
    return;
  }
  ForParentsHelper* helper = ForParentsHelper::Instance();
  // Also the outcome when there is no helper, since nothing is sent then.
  std::string event = "Subscriber Already Subscribed";
  // Sending is skipped only when the flag is 1 and the stored address is the same. After a failed
  // post the flag is still 0, so the same address goes out again.
  if (helper && (fh::Prefs::GetInt(helper->PrefKeySubscribed(), 0) != 1 ||
                 fh::Prefs::GetString(helper->PrefKeySubscribeEmail(), "") != email)) {
    fh::Prefs::SetString(helper->PrefKeySubscribeEmail(), email);
    // The flag has to be 0 before Subscribe, because the routine started there returns at once
    // when it finds 1. It also reads the address from the preferences, so both are stored first.
    fh::Prefs::SetInt(helper->PrefKeySubscribed(), 0);
    fh::Prefs::Save();
    helper->Subscribe();
    event = "Subscribed";
  }
  SetActive(_subscribeForm, false);
  EventTracker::Log(event);
  EventTracker::EndTimed(kSubscribeEvent);
}

void ForParentsController::ForgetEmail() {
  if (ForParentsHelper* helper = ForParentsHelper::Instance()) helper->ForgetEmail();
  if (_subscribeForm) {
    if (fh::Transform* form = _subscribeForm->transform().Find("Form")) {
      // The input field holds its own text, so removing the stored address does not empty it.
      if (auto* input = form->gameObject().GetComponentInChildren<fh::InputField>(true)) input->SetText("");
    }
  }
  EventTracker::Log("Subscriber Email Removed");
}

// The first child of each star is switched on up to `rating`: 3 turns it on for stars 1 to 3 and
// off for 4 and 5.
void ForParentsController::SetRating(int rating) {
  _rating = rating;
  for (int star = 1; star <= 5; ++star) {
    fh::GameObject* object = Named("RatingStar_" + std::to_string(star));
    if (object && object->transform().childCount() > 0) {
      object->transform().GetChild(0)->gameObject().SetActive(star <= rating);
    }
  }
  EventTracker::Log("Choose Rating " + std::to_string(rating));
}

void ForParentsController::Rate() {
  if (!_drawed) return;  // the rate control is hidden until then
  std::string link;
  if (_forParentsData)
    link = StoreLink(_forParentsData->reviewLinks, ForParentsHelper::BuildStore()).value_or("");
  if (!IsLinkPresent(link)) link = _reviewURL;
  // Comes last so that it overrides both choices above. With no star chosen `_rating` is 0, which
  // counts as below 4 as well.
  if (_rating < 4) link = _negativeReviewURL;
  GatedLink::Open(link, "App Rated");
}

void ForParentsController::Contact() { GatedLink::Open(_contactURL, "Redirect To Contact Page"); }
void ForParentsController::Privacy() { GatedLink::Open(_privacyURL, "Redirect To Privacy Page"); }

void ForParentsController::GetUrlToApp(int index, std::string& url) const {
  ForParentsHelper::AppLink(_forParentsData, index, url);
}

void ForParentsController::ViewApp(int index) {
  // Preset because GetUrlToApp leaves `url` alone for an index out of range or a store without a
  // link; this address opens then.
  std::string url = ParentsSettings::MakerSite();
  GetUrlToApp(index, url);
  GatedLink::Open(url, "Open Application URL: " + url);
}

}  // namespace Vantor

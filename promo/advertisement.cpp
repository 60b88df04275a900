/*
 * Loads a promotional picture, places it in its parent's rectangle and opens its link once the
 * gate is passed. Enabling starts the LoadAdv routine, which posts a form, reads the XML answer
 * into _imagePath, _url and _urlGaLink, fetches the picture and hands it to CreateImage. Opening
 * is a separate path: Open names this object as the gate's sender, and the gate's completion event
 * leads to OnUnlock, which uses the link stored by the load.
 */
#include "promo/advertisement.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

#include "framework/config/build_config_util.h"
#include "framework/net/device_fields.h"
#include "framework/net/downloaded_picture.h"
#include "framework/net/www_util.h"
#include "framework/tracking/event_tracker.h"
#include "parents/math_unlocker.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/net/http_form.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "promo/catalogue.h"

FH_ENUM_NAMES(Vantor::AdvPosition,
              {{"Custom", 0}, {"LeftTop", 1}, {"RightTop", 2}, {"LeftBottom", 3}, {"RightBottom", 4}});

namespace Vantor {
namespace {

std::string LinkAttribute(StoreType store) {
  if (store == StoreType::iOS) return "link";
  if (store == StoreType::Google) return "android";
  std::string name(ToString(store));
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

}  // namespace

FH_DEFINE_TYPE(Advertisement)
void Advertisement::Reflect(fh::TypeBuilder<Advertisement>& t) {
  t.field("_image", &Advertisement::_image)
      .field("_size", &Advertisement::_size)
      .field("_offsetX", &Advertisement::_offsetX)
      .field("_offsetY", &Advertisement::_offsetY)
      .field("_advPosition", &Advertisement::_advPosition)
      .op("Open", &Advertisement::Open)
      .op("Load", &Advertisement::Load);
}

std::string Advertisement::ServerName() { return BuildConfigUtil::ServerBase(Server::Advertisement); }

void Advertisement::OnEnable() {
  Load();
  fh::Ref<Advertisement> self(this);
  // The handler holds a Ref and tests it before the call, so it does nothing once the component is
  // gone.
  gateHandler_ = MathUnlocker::OnComplete().Add([self] {
    if (self) self->OnUnlock();
  });
}

// Each enable adds a handler, so without this removal one completion would run OnUnlock several
// times after repeated enables.
void Advertisement::OnDisable() { MathUnlocker::OnComplete().Remove(gateHandler_); }

void Advertisement::Load() {
  if (_image && _image->gameObject().activeSelf()) return;
  // Stopping the routine of the same name first keeps two loads from writing the same fields in
  // turn.
  StopRoutine("LoadAdv");
  StartRoutine(LoadAdv(), "LoadAdv");
}

fh::Routine Advertisement::LoadAdv() {
  const BuildConfiguration* config = BuildConfigUtil::Config();
  // Without a build configuration the request still goes out, as the Google store with an empty
  // banner ID.
  const StoreType store = config ? config->Store : StoreType::Google;
  const std::string url = ServerName() + "/adv2/" + fh::UrlEncode(config ? config->BannerID : "");
  fh::HttpRequestPtr request =
      WWWUtil::Send({.method = fh::HttpMethod::Post,
                     .url = url,
                     .body = fh::HttpForm{{"store", std::string(ToString(store))},
                                          {"language", fh::Application::systemLanguage()},
                                          {"system", DeviceFields::System()},
                                          {"device", DeviceFields::Device()}},
                     .maxResponseBytes = kMaxAnswerBytes});
  co_await WaitForRequest(request);
  if (!request->Ok()) co_return;

  pugi::xml_document doc;
  const std::string_view text = request->Text();
  if (!doc.load_buffer(text.data(), text.size())) {
    fh::Log::Errorf("Advertisement: the answer of {} is not XML", url);
    co_return;
  }
  // Both sides must reach their limit: a 1536 x 2048 portrait screen fails the width test and uses
  // "imageipad".
  const bool large = fh::Application::screenWidth() >= 2048 && fh::Application::screenHeight() >= 1536;
  const char* pictureKey = large ? "imageipadhd" : "imageipad";
  const std::string linkKey = LinkAttribute(store);
  for (const pugi::xpath_node& found : doc.select_nodes("//adv")) {
    const pugi::xml_node adv = found.node();
    const pugi::xml_attribute picture = adv.attribute(pictureKey);
    // Returning here ends the whole routine, not just this element, so no picture is fetched even
    // if earlier elements were complete.
    if (!adv.first_attribute() || !picture) co_return;
    const pugi::xml_attribute galink = adv.attribute("galink");
    if (!galink) {
      fh::Log::Errorf("Advertisement: an advertisement of {} has no \"galink\"", url);
      co_return;
    }
    _imagePath = picture.value();
    // The link and its label change together, so the label reported on opening belongs to the link
    // that opens.
    if (const pugi::xml_attribute link = adv.attribute(linkKey.c_str())) {
      _url = link.value();
      _urlGaLink = galink.value();
    }
    EventTracker::Log(std::string("Banner Viewed: ") + galink.value());
  }
  // The picture lies on the advertisement server: a path, never another host.
  if (_imagePath.empty() || _imagePath.front() != '/' || _imagePath.find("//") != std::string::npos)
    co_return;
  fh::HttpRequestPtr get =
      WWWUtil::Send({.url = ServerName() + _imagePath, .maxResponseBytes = kMaxPictureBytes});
  co_await WaitForRequest(get);
  if (!get->Ok()) co_return;
  // A picture that cannot be decoded leaves _advTexture null, and the image object stays as it
  // was.
  _advTexture = DecodeDownloadedPicture(get->Bytes(), get->Url());
  if (_advTexture) CreateImage();
}

void Advertisement::CreateImage() {
  if (!_image || !_advTexture) return;
  const float pw = float(_advTexture->Width()), ph = float(_advTexture->Height());
  // At _size 0.33 a 300 x 200 picture becomes 99 x 66; at _size 2 it stays 300 x 200. Both sides
  // get the same factor, which keeps the proportions.
  const float w = std::min(_size * pw, pw), h = std::min(_size * ph, ph);
  _image->sprite = std::make_shared<fh::Sprite>(fh::Sprite::FromTexture(_advTexture, {0, 0}));
  fh::GameObject& go = _image->gameObject();
  if (auto* rect = go.GetComponent<fh::RectTransform>()) {
    rect->sizeDelta = {w, h};
    // Used when there is no parent or the parent has no RectTransform. Otherwise the parent's size
    // is read once, here, and the position is worked out for that size.
    fh::Vec2 parent{1024, 768};
    if (fh::Transform* p = go.transform().parent()) {
      if (auto* pr = p->gameObject().GetComponent<fh::RectTransform>()) {
        const fh::Rect r = pr->rect();
        parent = {r.width, r.height};
      }
    }
    const float W = parent.x, H = parent.y;
    fh::Vec2 pos;
    // Each corner case yields the picture's centre. RightTop in 1024 x 768 with a 99 x 66 picture
    // and offsets 3 and 6 gives (971.5, 729), so its right edge is at 1021 and its top at 762.
    switch (_advPosition) {
      case AdvPosition::LeftTop:
        pos = {w / 2 + _offsetX, H - h / 2 - _offsetY};
        break;
      case AdvPosition::RightTop:
        pos = {W - w / 2 - _offsetX, H - h / 2 - _offsetY};
        break;
      case AdvPosition::LeftBottom:
        pos = {w / 2 + _offsetX, h / 2 + _offsetY};
        break;
      case AdvPosition::RightBottom:
        pos = {W - w / 2 - _offsetX, h / 2 + _offsetY};
        break;
      case AdvPosition::Custom:
        pos = rect->anchoredPosition;
        break;
    }
    // Custom keeps the anchors, pivot and position already on the object; only its size has
    // changed.
    if (_advPosition != AdvPosition::Custom) {
      // Measured from the parent's lower-left corner, the picture's centre on the point.
      rect->anchorMin = rect->anchorMax = {0, 0};
      rect->pivot = {0.5f, 0.5f};
      rect->anchoredPosition = pos;
    }
  }
  // Activated last, so the object appears with its sprite and placement already set. From then on
  // Load returns early while the object stays active.
  go.SetActive(true);
}

// Opens nothing itself; it shows the gate and records who asked, which OnUnlock compares later.
void Advertisement::Open() {
  MathUnlocker::ShowGlobal(nullptr);
  MathUnlocker::Sender() = GateSender::Object(this);
}

void Advertisement::OnUnlock() {
  // The completion event is shared, so a completion with another sender must be ignored here.
  if (!MathUnlocker::Sender().Is(this)) return;
  // The link comes from the server's answer, so it is checked just before use; a refused link is
  // neither opened nor reported as opened.
  if (!Catalogue::IsOpenableLink(_url)) {
    fh::Log::Errorf("Advertisement: the link is not a web page; nothing opens");
    return;
  }
  fh::Application::OpenURL(_url);
  EventTracker::Log("Open Adv URL: " + _urlGaLink);
}

}  // namespace Vantor

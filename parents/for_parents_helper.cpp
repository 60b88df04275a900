/*
 * Keeps the parents data and the subscription address in the preferences and exchanges them with
 * the server. Start launches the download and whatever e-mail request an earlier run left behind,
 * and Update can repeat a download that failed. Screens do not wait on the routines: they watch
 * `DownloadFinished` and then call GetData, which parses the stored copy, so an older copy still
 * serves when the network fails. The preferences are the state the e-mail routines share, and
 * these read them again after a wait because other methods may have changed them meanwhile.
 */
#include "parents/for_parents_helper.h"

#include "framework/config/build_config_util.h"
#include "framework/lifecycle/live_instance.h"
#include "framework/net/device_fields.h"
#include "framework/net/downloaded_picture.h"
#include "framework/net/www_util.h"
#include "framework/util/base64.h"
#include "parents/email_address.h"
#include "parents/parents_settings.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/run_context.h"
#include "platform/core/time.h"
#include "platform/net/http_form.h"
#include "platform/render/texture.h"

namespace Vantor {
namespace {

// Held as an engine service and not as a plain static, so the reference belongs to the engine that
// is current.
struct HelperState : fh::EngineService {
  explicit HelperState(fh::Engine&) {}
  fh::Ref<ForParentsHelper> instance;
};

HelperState& Shared() { return fh::Engine::Current().Service<HelperState>(); }

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG keeps its numbers highest byte first, so 0, 0, 1, 0 gives 256. The casts come before the
// shifts so that a byte of 0x80 or more is not shifted into the sign bit of an int.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Without a build configuration the name is empty, and the requests are still sent.
std::string BannerID() {
  const BuildConfiguration* config = BuildConfigUtil::Config();
  return config ? config->BannerID : std::string();
}

// The stored copy, parsed; nullopt (logged) when it is absent or cannot be read.
std::optional<ForParentsData> StoredCopy(const std::string& key) {
  if (!fh::Prefs::HasKey(key)) return std::nullopt;
  std::string error;
  const std::string text = fh::Prefs::GetString(key);
  auto data = ForParentsData::Parse(text, &error);
  // Screens ask every frame while they wait: one line per damaged copy is enough.
  struct Reported {
    std::string text;
  };
  // Keeps the damaged text itself and not a mere flag, so another damaged copy is reported again.
  std::string& reported = fh::RunContext::Get<Reported>().text;
  if (!data && text != reported) {
    fh::Log::Errorf("ForParentsHelper: the stored \"{}\" cannot be read ({}); it is ignored", key, error);
    reported = text;
  }
  return data;
}

}  // namespace

FH_DEFINE_TYPE(ForParentsHelper)
void ForParentsHelper::Reflect(fh::TypeBuilder<ForParentsHelper>& t) {
  t.field("_prefKeyForParentsData", &ForParentsHelper::_prefKeyForParentsData)
      .field("_prefKeyForParentsDataVersion", &ForParentsHelper::_prefKeyForParentsDataVersion)
      .field("_prefKeySubscribed", &ForParentsHelper::_prefKeySubscribed)
      .field("_prefKeySubscribeEmail", &ForParentsHelper::_prefKeySubscribeEmail)
      .field("_prefKeyForgetEmail", &ForParentsHelper::_prefKeyForgetEmail)
      .op("Subscribe", &ForParentsHelper::Subscribe)
      .op("ForgetEmail", &ForParentsHelper::ForgetEmail);
}

// Falls back to Google while no helper exists; otherwise it gives `Store`, which Start takes from
// the build configuration.
StoreType ForParentsHelper::BuildStore() {
  ForParentsHelper* helper = Instance();
  return helper ? helper->Store : StoreType::Google;
}

void ForParentsHelper::AppLink(const std::optional<ForParentsData>& data, int index, std::string& url) {
  if (!data || index < 0 || index >= static_cast<int>(data->apps.size())) return;
  // The link is taken as it is, even when too short to count as present, so a screen has to remove
  // such apps beforehand.
  if (std::optional<std::string> link = StoreLink(data->apps[index], BuildStore())) url = *link;
}

// Searches the scene when the shared reference is empty, so it can find a helper that has not
// registered itself yet. While none is found, each call searches again.
ForParentsHelper* ForParentsHelper::Instance() {
  HelperState& s = Shared();
  if (!s.instance) s.instance = fh::FindObjectOfType<ForParentsHelper>();
  return s.instance.get();
}

std::string ForParentsHelper::ReviewURL() { return ParentsSettings::FeedbackUrl(); }
std::string ForParentsHelper::NegativeReviewURL() { return ParentsSettings::NegativeReviewUrl(); }
std::string ForParentsHelper::ForParentsDataURL() {
  return BuildConfigUtil::ServerBase(Server::ParentsData) + "/apps";
}
std::string ForParentsHelper::SubscribeURL() {
  return BuildConfigUtil::ServerBase(Server::Subscription) + "/subscribe";
}
std::string ForParentsHelper::UnsubscribeURL() {
  return BuildConfigUtil::ServerBase(Server::Subscription) + "/unsubscribe";
}

void ForParentsHelper::Awake() { BecomeLiveInstance(Shared().instance, *this); }

void ForParentsHelper::OnDestroy() {
  // Cleared only when it still points here; another helper may have taken the place already, and
  // its reference must stay.
  if (Shared().instance.get() == this) Shared().instance = nullptr;
}

void ForParentsHelper::Start() {
  // Set before the routines start, because postEmail sends the store's name with the address.
  if (const BuildConfiguration* config = BuildConfigUtil::Config()) Store = config->Store;
  StartRoutine(LoadData(), "LoadData");
  // Needs no test here: the routine returns by itself when there is nothing to send.
  StartRoutine(postEmail(), "postEmail");
  if (fh::Prefs::HasKey(_prefKeyForgetEmail)) StartRoutine(postForget(), "postForget");
}

// While `_ping` is set, a check runs each time more than kRetrySeconds have passed. It starts the
// download again if the last one has ended without a stored version; once a version is stored,
// `_ping` is cleared and the checks end.
void ForParentsHelper::Update() {
  if (!_ping) return;
  _timeOut += fh::Time::deltaTime;
  if (_timeOut <= kRetrySeconds) return;
  _timeOut = 0;
  if (!fh::Prefs::HasKey(_prefKeyForParentsDataVersion) && DownloadFinished) {
    // Back to false before the new routine runs, so waiting screens return to the loading text and
    // a second download is not started beside this one.
    DownloadFinished = false;
    StartRoutine(LoadData(), "LoadData");
    return;
  }
  _ping = false;
}

std::optional<ForParentsData> ForParentsHelper::GetData() {
  ForParentsHelper* helper = Instance();
  if (!helper) return std::nullopt;
  return StoredCopy(helper->_prefKeyForParentsData);
}

// Each way out sets `DownloadFinished`, since both the screens and the retry check wait for it.
// Nothing is stored until all icons have been fetched and packed, so one bad icon leaves the
// previous copy as it was.
fh::Routine ForParentsHelper::LoadData() {
  const std::string url = ForParentsDataURL() + "?name=" + fh::UrlEncode(BannerID());
  fh::HttpRequestPtr request = WWWUtil::CachedWWW(url, "");
  co_await WaitForRequest(request);
  if (!request->Ok()) {
    DownloadFinished = true;
    co_return;
  }
  // Not modified (a cache on the way may answer so): what is stored stays, and nothing is wrong.
  if (request->Status() == 304) {
    DownloadFinished = true;
    co_return;
  }
  std::string error;
  std::optional<ForParentsData> data = ForParentsData::Parse(request->Text(), &error);
  if (!data) {
    // Treated like a network error, so the retry check can try again.
    fh::Log::Errorf("ForParentsHelper: the parents data from {} cannot be read: {}", url, error);
    DownloadFinished = true;
    co_return;
  }
  // The icons are skipped only if a version is stored, it equals the new one and the copy still
  // parses. A damaged copy is therefore fetched again even though its version matches.
  if (fh::Prefs::HasKey(_prefKeyForParentsDataVersion) &&
      fh::Prefs::GetInt(_prefKeyForParentsDataVersion) == data->dataSourceVersion &&
      StoredCopy(_prefKeyForParentsData)) {
    DownloadFinished = true;
    co_return;
  }
  for (ApplicationData& app : data->apps) {
    fh::HttpRequestPtr icon = WWWUtil::CachedWWW(app.image, "");
    co_await WaitForRequest(icon);
    fh::TexturePtr picture = icon->Ok() ? DecodeDownloadedPicture(icon->Bytes(), app.image) : nullptr;
    // Encoding again turns a decoded picture of another format into PNG, the one format
    // DivideDimensionedPngToComponents accepts.
    std::vector<std::uint8_t> png = picture ? picture->EncodePng() : std::vector<std::uint8_t>();
    if (png.empty()) {
      if (icon->Ok())
        fh::Log::Errorf("ForParentsHelper: the icon {} is not a picture; nothing is stored", app.image);
      DownloadFinished = true;
      co_return;
    }
    const auto packed = AppendDimensionsToPng(png, static_cast<std::uint16_t>(picture->Width()),
                                              static_cast<std::uint16_t>(picture->Height()));
    // Replaces the icon's address, which is why this follows the request and the error line that
    // still need it.
    app.image = Base64::Encode(packed);
  }
  // The JSON first: the version's presence means a complete copy is stored.
  fh::Prefs::SetString(_prefKeyForParentsData, data->ToJson());
  fh::Prefs::SetInt(_prefKeyForParentsDataVersion, data->dataSourceVersion);
  fh::Prefs::Save();
  DownloadFinished = true;
}

void ForParentsHelper::Subscribe() { StartRoutine(postEmail(), "postEmail"); }

// Both values are read before their keys are deleted, because QueueForget needs the address. The
// server is asked only when the flag was 1; a sign-up still under way is handled by postEmail,
// which finds the address gone.
void ForParentsHelper::ForgetEmail() {
  const std::string email = fh::Prefs::GetString(_prefKeySubscribeEmail, "");
  const bool subscribed = fh::Prefs::GetInt(_prefKeySubscribed, 0) == 1;
  fh::Prefs::DeleteKey(_prefKeySubscribeEmail);
  fh::Prefs::DeleteKey(_prefKeySubscribed);
  if (subscribed) QueueForget(email);
  fh::Prefs::Save();
  fh::Log::Info("ForParentsHelper: the subscription address was removed from this device");
}

void ForParentsHelper::QueueForget(const std::string& email) {
  if (!IsValidEmail(email)) return;
  // Stored before it is sent, so a request that fails can be repeated by Start in the next run.
  fh::Prefs::SetString(_prefKeyForgetEmail, email);
  fh::Prefs::Save();
  StartRoutine(postForget(), "postForget");
}

// The stored key is the pending request. It is deleted only after the server has accepted it, so a
// failure or a closed program leaves it in place.
fh::Routine ForParentsHelper::postForget() {
  const std::string email = fh::Prefs::GetString(_prefKeyForgetEmail, "");
  if (email.empty()) co_return;
  const fh::HttpForm form{{"mail", email}, {"name", BannerID()}};
  fh::HttpRequestPtr request = WWWUtil::CachedWWW(UnsubscribeURL(), form, "");
  co_await WaitForRequest(request);
  if (!request->Ok()) {
    fh::Log::Info("ForParentsHelper: the server could not be asked to forget the address (" +
                  request->Error() + "); the next start asks again");
    co_return;
  }
  // A parent who signed the same address up again meanwhile has taken the request back.
  if (fh::Prefs::GetString(_prefKeyForgetEmail, "") != email) co_return;
  fh::Prefs::DeleteKey(_prefKeyForgetEmail);
  fh::Prefs::Save();
  fh::Log::Info("ForParentsHelper: the server has forgotten the subscription address");
}

// Runs at each start and after Subscribe, taking the address from the preferences. A failed post
// leaves the flag unset, so the next start tries again.
fh::Routine ForParentsHelper::postEmail() {
  const std::string email = fh::Prefs::GetString(_prefKeySubscribeEmail, "");
  if (fh::Prefs::GetInt(_prefKeySubscribed, 0) == 1 || !IsValidEmail(email)) co_return;
  // Signing up again takes back a pending request to forget the same address.
  if (fh::Prefs::GetString(_prefKeyForgetEmail, "") == email) fh::Prefs::DeleteKey(_prefKeyForgetEmail);
  const fh::HttpForm form{
      {"mail", email},
      {"store", std::string(ToString(Store))},
      {"language", fh::Application::systemLanguage()},
      {"system", DeviceFields::System()},
      {"device", DeviceFields::Device()},
      {"name", BannerID()},
  };
  fh::HttpRequestPtr request = WWWUtil::CachedWWW(SubscribeURL(), form, "");
  co_await WaitForRequest(request);
  if (!request->Ok()) {
    fh::Log::Info("!!!!!!!!!!!!!!!!!!" + request->Error());
    co_return;
  }
  // The parent may have removed or changed the address while the request ran; a removed one is
  // signed up now, so the server is asked to forget it.
  const std::string now = fh::Prefs::GetString(_prefKeySubscribeEmail, "");
  // If the address was replaced, this routine just ends: the controller has stored the new one
  // with the flag at 0 and started a post of its own, and setting the flag here would vouch for
  // the wrong address. An empty one means it was removed, which needs a request to forget it.
  if (now != email) {
    if (now.empty()) QueueForget(email);
    co_return;
  }
  fh::Prefs::SetInt(_prefKeySubscribed, 1);
  fh::Prefs::Save();
}

bool ForParentsHelper::IsValidEmail(std::string_view email) { return IsValidEmailAddress(email); }

// Puts width and height in front of the unchanged PNG, two bytes each, low byte first. A picture
// of 300 × 128 begins with 2C 01 80 00, since 300 is 0x012C.
std::vector<std::uint8_t> ForParentsHelper::AppendDimensionsToPng(std::span<const std::uint8_t> png,
                                                                  std::uint16_t width, std::uint16_t height) {
  std::vector<std::uint8_t> out;
  out.reserve(png.size() + 4);
  out.push_back(std::uint8_t(width & 0xFF));
  out.push_back(std::uint8_t(width >> 8));
  out.push_back(std::uint8_t(height & 0xFF));
  out.push_back(std::uint8_t(height >> 8));
  out.insert(out.end(), png.begin(), png.end());
  return out;
}

// The reverse of AppendDimensionsToPng. It accepts the bytes only if the header agrees with the
// size inside the PNG, so damaged text or a plain PNG gives nullopt and not a wrong size.
std::optional<DimensionedPng> ForParentsHelper::DivideDimensionedPngToComponents(
    std::span<const std::uint8_t> bytes) {
  // The header, then at least the PNG signature and its first chunk (IHDR) with the picture size.
  constexpr std::size_t kHeader = 4, kIhdrEnd = 24;
  // At least 28 bytes, which makes the fixed offsets below, up to png + 23, readable.
  if (bytes.size() < kHeader + kIhdrEnd) return std::nullopt;
  DimensionedPng out;
  // Low byte first: 0x2C | (0x01 << 8) gives 300 again.
  out.width = std::uint16_t(bytes[0] | (bytes[1] << 8));
  out.height = std::uint16_t(bytes[2] | (bytes[3] << 8));
  const std::uint8_t* png = bytes.data() + kHeader;
  if (!std::equal(std::begin(kPngSignature), std::end(kPngSignature), png)) return std::nullopt;
  // After the 8 signature bytes comes the chunk's 4-byte length, so its type is at 12, the width
  // at 16 and the height at 20.
  if (std::string_view(reinterpret_cast<const char*>(png + 12), 4) != "IHDR") return std::nullopt;
  // The PNG holds 32-bit sizes and the header 16-bit ones, so a picture with a side above 65535
  // cannot match.
  if (BigEndian32(png + 16) != out.width || BigEndian32(png + 20) != out.height) return std::nullopt;
  out.png.assign(bytes.begin() + kHeader, bytes.end());
  return out;
}

}  // namespace Vantor

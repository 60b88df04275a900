// ForParentsHelper: fetches the parents data at app start, keeps it on the device with the app
// icons inside, and sends the newsletter subscription. One lives for the whole run.
//
// Start: Store = the build's store; LoadData; postEmail (a subscription left pending by an earlier
// run goes out now); postForget (likewise for a request to forget an address).
//
// LoadData (a routine):
//   1. GET <ParentsDataServer>/apps?name=<BannerID>. An error (no network, status 400 or more) or
//      a document that is not parents data (logged with the address): DownloadFinished, end.
//   2. The stored version equals dataSourceVersion and the stored copy reads well: DownloadFinished,
//      end; no icon is fetched.
//   3. For each app in order: GET its `image` address and decode the picture; any failure ends the
//      attempt with DownloadFinished and nothing stored (a partial list is never kept). The icon is
//      encoded as PNG, packed with AppendDimensionsToPng and stored in `image` as Base64.
//   4. Store "CorvelloForParentsData" (the JSON) and "CorvelloForParentsDataVersion", save the
//      preference store, DownloadFinished.
// Retry check, each frame while `_ping`: every 5 s of game time, if no version is stored and the
// last attempt has finished, start another; otherwise stop checking for the run (also when an
// attempt is still running at a check).
//
// postEmail (a routine): the address under "ForParentsSubscribeEmail"; nothing when
// "ForParentsSubscribed" is 1 or the address fails IsValidEmail. POSTs the form mail, store,
// language, system, device, name to <SubscriptionServer>/subscribe ("system" and "device" are
// generic, see DeviceFields). Accepted: "ForParentsSubscribed" = 1 (only if the address was not
// changed or removed meanwhile). Failed: the line "!!!!!!!!!!!!!!!!!!" + the error; the next start
// tries again. The address itself never appears in a log line.
//
// ForgetEmail removes the stored address and flag from the device (the parents' screen offers it).
// When the address was signed up ("ForParentsSubscribed" = 1, or a sign-up that succeeds after the
// removal), the server is asked to forget it too: postForget POSTs the form mail, name to
// <SubscriptionServer>/unsubscribe. Until the server has answered, the address waits under
// "ForParentsForgetEmail" (and nowhere else) and every start asks again; signing the same address
// up again takes the request back.
//
// A stored copy that cannot be read (damaged preference store, hand edits) is logged, reads as
// absent (GetData gives nullopt) and is replaced by the next good download.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/config/build_config.h"
#include "parents/for_parents_data.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Vantor {

/// The parts of a dimensioned PNG: the picture's size in pixels and the PNG file.
struct DimensionedPng {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> png;
};

class ForParentsHelper : public fh::Component {
  FH_COMPONENT(ForParentsHelper, fh::Component)
 public:
  static constexpr float kRetrySeconds = 5.0f;

  std::string _prefKeyForParentsData = "CorvelloForParentsData";
  std::string _prefKeyForParentsDataVersion = "CorvelloForParentsDataVersion";
  std::string _prefKeySubscribed = "ForParentsSubscribed";
  std::string _prefKeySubscribeEmail = "ForParentsSubscribeEmail";
  std::string _prefKeyForgetEmail = "ForParentsForgetEmail";
  float _timeOut = 0.0f;
  bool _ping = true;
  StoreType Store = StoreType::Google;
  bool DownloadFinished = false;

  /// The live helper, or nullptr.
  static ForParentsHelper* Instance();
  /// The rating page when no store link is present (a setting).
  static std::string ReviewURL();
  /// The problem-report mail link.
  static std::string NegativeReviewURL();
  /// <ParentsDataServer>/apps and <SubscriptionServer>/subscribe.
  static std::string ForParentsDataURL();
  static std::string SubscribeURL();
  static std::string UnsubscribeURL();

  const std::string& PrefKeyForParentsData() const { return _prefKeyForParentsData; }
  const std::string& PrefKeySubscribed() const { return _prefKeySubscribed; }
  const std::string& PrefKeySubscribeEmail() const { return _prefKeySubscribeEmail; }

  /// The stored parents data, when a helper lives and a readable copy is stored.
  static std::optional<ForParentsData> GetData();
  /// The store the build is for: the live helper's `Store`, Google when none lives.
  static StoreType BuildStore();
  /// The link of app `index` of `data` for the build's store (StoreLink) into `url`; `url` stays
  /// as it is when there is no such app or no link for that store.
  static void AppLink(const std::optional<ForParentsData>& data, int index, std::string& url);

  /// Sends the stored address (postEmail). The parents' screen stores it first.
  void Subscribe();
  /// Removes the stored address and the subscribed flag from the device, and asks the server to
  /// forget a signed-up address (postForget).
  void ForgetEmail();

  /// The address pattern, compared without regard to letter case.
  static bool IsValidEmail(std::string_view email);
  /// width and height (unsigned 16-bit little-endian), then the PNG.
  static std::vector<std::uint8_t> AppendDimensionsToPng(std::span<const std::uint8_t> png,
                                                         std::uint16_t width, std::uint16_t height);
  /// nullopt for a container shorter than its header, a payload that is not a PNG, or sizes that
  /// differ from the PNG's own.
  static std::optional<DimensionedPng> DivideDimensionedPngToComponents(std::span<const std::uint8_t> bytes);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  fh::Routine LoadData();
  fh::Routine postEmail();
  fh::Routine postForget();
  /// Keeps `email` for postForget and starts it.
  void QueueForget(const std::string& email);
};

}  // namespace Vantor

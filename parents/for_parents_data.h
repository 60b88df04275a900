// ForParentsData: the parents data — the maker's other apps and this app's rating links — as the
// maker's server sends it (JSON) and as the device keeps it.
//
//   {"dataSourceVersion": 3,
//    "reviewLinks": {"appStore": "...", "playMarket": "...", "samsung": "...", "amazon": "...",
//                    "windowsphone": "...", "windows8": "..."},
//    "apps": [{"image": "...", "appStore": "...", ...}, ...]}
//
// Keys the records do not have are skipped; missing keys leave the field at its default (0, "").
// A document of another shape (not an object, a field of the wrong type, a version that is not an
// integer) is refused as a whole: Parse gives nullopt and the reason, nothing half-read is used.
// In a download, an app's `image` is the address of its icon; in the stored copy it is the Base64
// text of the icon as a dimensioned PNG (ForParentsHelper).
//
// A link counts as present only when it is longer than 9 characters; shorter texts (empty,
// placeholders) are missing. StoreLink picks a record's link for the store the build is for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/build_config.h"

namespace Vantor {

/// The six store links every record of the parents data carries.
struct StoreLinks {
  std::string appStore;
  std::string playMarket;
  std::string samsung;
  std::string amazon;
  std::string windowsphone;
  std::string windows8;
};

struct ReviewLinks : StoreLinks {};

struct ApplicationData : StoreLinks {
  std::string image;
};

struct ForParentsData {
  int dataSourceVersion = 0;
  ReviewLinks reviewLinks;
  std::vector<ApplicationData> apps;

  /// nullopt (and `error` set) for a document that is not parents data.
  static std::optional<ForParentsData> Parse(std::string_view json, std::string* error = nullptr);
  /// The JSON text of the record: the same three keys, every field written.
  std::string ToJson() const;
};

/// More than 9 characters.
bool IsLinkPresent(std::string_view link);

/// The link of `links` for `store`:
///   iOS appStore; Google playMarket; Amazon amazon, else playMarket when it has 9 characters or
///   fewer; Samsung samsung, else playMarket likewise; WindowsPhone windowsphone; Windows8 windows8;
///   the desktop stores (Mac, WindowsStandalone, LinuxStandartalone, WebPlayer) playMarket, the web
///   page a desktop browser can open.
/// Any other store: nullopt and the error line "UNCORRECT STORE!!!".
std::optional<std::string> StoreLink(const StoreLinks& links, StoreType store);

}  // namespace Vantor

/*
 * Turns the parents data from JSON text into records and back, and picks the link that fits a
 * store. Parse fills a local record and hands it over only at the end, so an early return drops
 * whatever was read. ToJson writes the shape Parse reads, which lets a download be stored and read
 * again. StoreLink may return a text too short to count as a link, so callers that need a usable
 * one test the result with IsLinkPresent.
 */
#include "parents/for_parents_data.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace Vantor {
namespace {

using Json = nlohmann::json;

// Reads the text fields that are present; false when one of them is not text.
bool ReadLinks(const Json& j, StoreLinks& l, std::string& error) {
  // Pairs each key with the field it fills, so one loop serves them all. A key added here needs
  // its twin in WriteLinks, or its value is lost when the copy is stored.
  const std::pair<const char*, std::string*> fields[] = {
      {"appStore", &l.appStore}, {"playMarket", &l.playMarket},     {"samsung", &l.samsung},
      {"amazon", &l.amazon},     {"windowsphone", &l.windowsphone}, {"windows8", &l.windows8},
  };
  for (const auto& [key, field] : fields) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_string()) {
      // Names just the key; Parse puts the place in front, as in: reviewLinks: "amazon" is not
      // text.
      error = std::string("\"") + key + "\" is not text";
      return false;
    }
    *field = it->get<std::string>();
  }
  return true;
}

Json WriteLinks(const StoreLinks& l) {
  return Json{{"appStore", l.appStore}, {"playMarket", l.playMarket},     {"samsung", l.samsung},
              {"amazon", l.amazon},     {"windowsphone", l.windowsphone}, {"windows8", l.windows8}};
}

}  // namespace

std::optional<ForParentsData> ForParentsData::Parse(std::string_view json, std::string* errorOut) {
  std::string error;
  // The shared failing exit. `errorOut` may be null, and it is left untouched when parsing
  // succeeds.
  auto fail = [&](std::string why) -> std::optional<ForParentsData> {
    if (errorOut) *errorOut = std::move(why);
    return std::nullopt;
  };
  // Measured on the raw text, so input nested too deeply is refused before a value tree is built.
  if (fh::JsonText::NestingDepth(json, false) > fh::JsonText::kMaxDepth) return fail("nested too deeply");
  // The last argument turns exceptions off: bad text yields a discarded value, which the next line
  // tests.
  const Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  ForParentsData data;
  if (auto it = doc.find("dataSourceVersion"); it != doc.end()) {
    // The range is tested before get<int>(), which would narrow silently: 2147483648 is refused.
    // So is 3.0, which JSON parsing yields as a floating-point number.
    if (!it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX)
      return fail("\"dataSourceVersion\" is not an integer");
    data.dataSourceVersion = it->get<int>();
  }
  if (auto it = doc.find("reviewLinks"); it != doc.end()) {
    if (!it->is_object()) return fail("\"reviewLinks\" is not an object");
    if (!ReadLinks(*it, data.reviewLinks, error)) return fail("reviewLinks: " + error);
  }
  if (auto it = doc.find("apps"); it != doc.end()) {
    if (!it->is_array()) return fail("\"apps\" is not a list");
    for (const Json& app : *it) {
      if (!app.is_object()) return fail("an app is not an object");
      ApplicationData a;
      // ApplicationData derives from StoreLinks, so the reader fills the app's links in place.
      if (!ReadLinks(app, a, error)) return fail("apps: " + error);
      if (auto image = app.find("image"); image != app.end()) {
        if (!image->is_string()) return fail("apps: \"image\" is not text");
        a.image = image->get<std::string>();
      }
      data.apps.push_back(std::move(a));
    }
  }
  return data;
}

std::string ForParentsData::ToJson() const {
  Json list = Json::array();
  for (const ApplicationData& a : this->apps) {
    Json j = WriteLinks(a);
    // Added beside the links, on the same level, where Parse looks for it.
    j["image"] = a.image;
    list.push_back(std::move(j));
  }
  const Json doc{
      {"dataSourceVersion", dataSourceVersion}, {"reviewLinks", WriteLinks(reviewLinks)}, {"apps", list}};
  // Replacement characters for bad UTF-8 rather than an exception: outside text may carry any byte.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsLinkPresent(std::string_view link) { return link.size() > 9; }

std::optional<std::string> StoreLink(const StoreLinks& links, StoreType store) {
  switch (store) {
    case StoreType::iOS:
      return links.appStore;
    case StoreType::Google:
      return links.playMarket;
    case StoreType::Amazon:
      // The substitute is returned untested, so the result can still be too short to count as
      // present.
      return IsLinkPresent(links.amazon) ? links.amazon : links.playMarket;
    case StoreType::Samsung:
      return IsLinkPresent(links.samsung) ? links.samsung : links.playMarket;
    case StoreType::WindowsPhone:
      return links.windowsphone;
    case StoreType::Windows8:
      return links.windows8;
    case StoreType::Mac:
    case StoreType::WindowsStandalone:
    case StoreType::LinuxStandartalone:
    case StoreType::WebPlayer:
      return links.playMarket;
    default:
      fh::Log::Error("UNCORRECT STORE!!!");
      return std::nullopt;
  }
}

}  // namespace Vantor

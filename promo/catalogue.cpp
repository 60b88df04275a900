/*
 * Turns the catalogue's XML text into a Catalogue and checks what comes from outside on the way.
 * Parse finds the "marketplace" element, reads its attributes, then walks the whole document for
 * the texts of one language and for the categories. Faults come in two grades: a bad banner id or
 * link is noted in `skipped` and reading goes on, while a structural fault sets `error`. Fields
 * read before an error stay filled, so callers have to look at ok() first.
 */
#include "promo/catalogue.h"

#include <charconv>
#include <pugixml.hpp>

namespace Vantor {
namespace {

// "background" is also the key of the backdrop in Pictures, so a banner of that name would
// overwrite it.
constexpr std::string_view kReservedNames[] = {"marketplace", "versions", "background"};

// Elements of the whole document in document order, without recursion (documents are outside data
// and may nest deeply).
template <class Fn>
void ForEachElement(const pugi::xml_node& root, Fn&& fn) {
  pugi::xml_node node = root.first_child();
  while (node) {
    if (node.type() == pugi::node_element) fn(node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling() && node != root) node = node.parent();
    // Reaching the root while climbing means that no branch is left.
    if (!node || node == root) break;
    node = node.next_sibling();
  }
}

// The whole string must be a number: "12" and "-3" pass, while "3x", "+3", " 3" and a value too
// big for int fail. After "3x" `out` already holds 3, so only the result tells.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The texts of the chosen language: each child element is one text, named by its id.
void ReadTexts(const pugi::xml_node& languageNode, std::string_view language, Catalogue& c) {
  for (const pugi::xml_node& entry : languageNode.children()) {
    if (entry.type() != pugi::node_element) continue;
    const pugi::xml_attribute id = entry.attribute("id");
    if (!id) {
      c.error = "a text of \"" + std::string(language) + "\" has no id";
      return;
    }
    // A repeated id replaces the earlier text.
    c.Texts[id.value()] = entry.text().get();
  }
}

// One banner element: its known attributes, every other attribute and each `param` child as a
// parameter. Returns the picture's address.
std::string ReadBanner(const pugi::xml_node& node, Banner& banner) {
  std::string src;
  for (const pugi::xml_attribute& a : node.attributes()) {
    const std::string_view key = a.name();
    if (key == "id") {
      banner.Id = a.value();
    } else if (key == "url") {
      banner.Url = a.value();
    } else if (key == "src") {
      src = a.value();
    } else {
      banner.Params[std::string(key)] = a.value();
    }
  }
  for (const pugi::xml_node& param : node.children()) {
    if (param.type() != pugi::node_element) continue;
    // Children are read after the attributes and win over them: a "version" attribute of "1" with
    // a `param` child of "2" gives "2". The child's element name is not checked, and one without a
    // name is stored under the empty key.
    banner.Params[param.attribute("name").value()] = param.attribute("value").value();
  }
  return src;
}

// A category and its banners. A banner whose id cannot name a file is left out; a link that is not
// http or https is dropped; anything but elements and comments inside spoils the whole catalogue.
void ReadCategory(const pugi::xml_node& n, Catalogue& c) {
  Category category{.Id = n.attribute("id").value()};
  for (const pugi::xml_node& child : n.children()) {
    if (child.type() == pugi::node_comment) continue;
    // The parser drops text that is only whitespace, so indentation between banners does no harm,
    // but a stray word does.
    if (child.type() != pugi::node_element) {
      c.error = "category \"" + category.Id + "\" holds something that is not a banner";
      return;
    }
    Banner banner{.Category = category.Id};
    const std::string src = ReadBanner(child, banner);
    if (!Catalogue::IsSafeId(banner.Id)) {
      c.skipped.push_back("a banner of \"" + category.Id + "\" has an id that cannot name a file");
      continue;
    }
    if (!banner.Url.empty() && !Catalogue::IsOpenableLink(banner.Url)) {
      c.skipped.push_back("banner \"" + banner.Id +
                          "\" has a link that is not http or https; it opens nothing");
      // The banner stays in its category and keeps its picture; only the link goes.
      banner.Url.clear();
    }
    // Must come before the move below, which takes the id away. If two banners share an id, both
    // are listed and the later picture address is kept for both.
    c.Pictures[banner.Id] = src;
    category.Banners.push_back(std::move(banner));
  }
  c.Categories.push_back(std::move(category));
}

}  // namespace

// "my.app" passes; "", ".app", "a..b" and "a/b" do not. Bytes are read as unsigned, so the bytes
// of non-ASCII UTF-8 letters are not mistaken for control characters.
bool Catalogue::IsSafeId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdBytes || id.front() == '.') return false;
  if (id.find("..") != std::string_view::npos) return false;
  for (unsigned char c : id) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  }
  for (std::string_view reserved : kReservedNames) {
    if (id == reserved) return false;
  }
  return true;
}

bool Catalogue::IsOpenableLink(std::string_view url) {
  if (!(url.starts_with("http://") || url.starts_with("https://"))) return false;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

Catalogue Catalogue::Parse(std::string_view text, std::string_view language) {
  Catalogue c;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    c.error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
              std::to_string(parsed.offset) + ")";
    return c;
  }
  pugi::xml_node market;
  ForEachElement(doc, [&](const pugi::xml_node& n) {
    // The first match in document order is taken, at whatever depth it lies.
    if (!market && std::string_view(n.name()) == "marketplace") market = n;
  });
  if (!market) {
    c.error = "no \"marketplace\" element";
    return c;
  }
  const pugi::xml_attribute period = market.attribute("bannerShowPeriod");
  // Zero and negative periods are accepted; with them BannerViewer opens the rating view on each
  // return to a registered scene.
  if (!period || !ParseInt(period.value(), c.BannerShowPeriod)) {
    c.error = "\"bannerShowPeriod\" is missing or not a whole number";
    return c;
  }
  c.Background = market.attribute("background").value();
  if (!c.Background.empty()) c.Pictures["background"] = c.Background;
  c.RatingUrl = market.attribute("ratingUrl").value();

  bool anyCategory = false;
  ForEachElement(doc, [&](const pugi::xml_node& n) {
    // The walk cannot be stopped from here, so after an error the remaining elements are passed
    // over and the first message is kept.
    if (!c.ok()) return;
    const std::string_view name = n.name();
    // If no language matches, Texts stays empty and no error is set.
    if (name == "language" && language == n.attribute("id").value()) {
      ReadTexts(n, language, c);
    } else if (name == "category" && n.attribute("id")) {
      anyCategory = true;
      ReadCategory(n, c);
    }
  });
  // One category with an id is enough, even if it holds no banners.
  if (c.ok() && !anyCategory) c.error = "no category";
  return c;
}

}  // namespace Vantor

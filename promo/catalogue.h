// Catalogue: the cross-promotion catalogue document, read into records. A pure function of its
// text, so the marketplace, the fuzzer and the tests read documents the same way.
//
//   <marketplace bannerShowPeriod="5" background="URL" ratingUrl="URL">
//     <language id="English"> <text id="market_ID">Title</text> ... </language>
//     <category id="big"> <banner id="ID" url="LINK" src="PICTURE" extra="x"> <param name="n" value="v"/>
//     </banner> </category>
//   </marketplace>
//
// Element names other than "marketplace", "language" and "category" are free. Every "language"
// element (anywhere) whose id is the current language gives texts; every "category" element with an
// id (anywhere) gives a category whose child elements are banners: "id", "url" and "src" are
// fields, every other attribute is a parameter, and every child element a parameter named by its
// "name" with its "value" (a later one replaces an earlier one).
//
// Outside data is hostile. A banner id becomes a file name in the market folder, so an id that is
// empty, longer than kMaxIdBytes, has a path separator, "..", a leading dot or a control character,
// or names one of the folder's own files ("marketplace", "versions", "background"), is refused: the
// banner is left out and named in `skipped`. A banner whose link is not http or https keeps no link
// (it shows, and opening it does nothing).
//
// Errors (a document that is not well-formed XML, no "marketplace" element, a "bannerShowPeriod"
// that is missing or not a whole number, a text without an id, text directly inside a category, a
// document with no category at all) set `error`; the caller then keeps what it had.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "promo/banner.h"

namespace Vantor {

struct Catalogue {
  static constexpr std::size_t kMaxIdBytes = 100;

  int BannerShowPeriod = 0;
  /// The background picture's address; empty when the document names none.
  std::string Background;
  /// Absent attribute: empty.
  std::string RatingUrl;
  /// The texts of the current language, key to text.
  std::map<std::string, std::string> Texts;
  /// Every category with an id, in document order, the special ones included.
  std::vector<Category> Categories;
  /// The picture address of every banner id (and of "background").
  std::map<std::string, std::string> Pictures;
  /// Banners left out, each with the reason (for the log).
  std::vector<std::string> skipped;
  /// Empty when the document was read; otherwise why it was refused.
  std::string error;

  bool ok() const { return error.empty(); }

  /// Reads `text`, keeping the texts of `language` (an English language name, "German").
  static Catalogue Parse(std::string_view text, std::string_view language);
  /// Whether `id` may name a file of the market folder (see above).
  static bool IsSafeId(std::string_view id);
  /// Whether a link from the catalogue may be opened: http or https, no control characters.
  static bool IsOpenableLink(std::string_view url);
};

}  // namespace Vantor

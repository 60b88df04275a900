/*
 * Pins down how header fields are looked up, replaced, removed and joined when their names differ
 * in letter case, and the exact text a form is encoded to.
 */
#include "platform/net/http_headers.h"

#include <gtest/gtest.h>

#include "platform/net/http_form.h"

namespace fh {
namespace {

TEST(HttpHeaders, LookupIgnoresCaseAndSetReplacesInPlace) {
  HttpHeaders h{{"Accept", "*/*"}, {"ETag", "\"a\""}, {"X-Tag", "1"}, {"etag", "\"b\""}};
  // Two fields match here, "ETag" and "etag"; the first in order gives the value.
  EXPECT_EQ(h.Get("ETAG"), "\"a\"");
  EXPECT_EQ(h.Get("missing"), "");
  EXPECT_FALSE(h.Has("Missing"));

  // The first field takes the new name and value where it stood; the later duplicate goes.
  h.Set("If-None-Match", "x");
  h.Set("ETAG", "\"c\"");
  EXPECT_EQ(h, (HttpHeaders{{"Accept", "*/*"}, {"ETAG", "\"c\""}, {"X-Tag", "1"}, {"If-None-Match", "x"}}));

  // Set dropped the duplicate and added a field, leaving four, so this removal leaves three.
  h.Remove("x-tag");
  EXPECT_EQ(h.Size(), 3u);
}

TEST(HttpHeaders, UpperCaseMapJoinsRepeatedFields) {
  const HttpHeaders h{{"ETag", "v1"}, {"Cache-Control", "no-cache"}, {"cache-control", "private"}};
  const auto map = h.UpperCaseMap();
  EXPECT_EQ(map,
            (std::map<std::string, std::string>{{"ETAG", "v1"}, {"CACHE-CONTROL", "no-cache, private"}}));
}

TEST(HttpForm, EncodesFieldsInOrder) {
  struct Case {
    HttpForm form;
    std::string encoded;
  };
  // A space becomes "+", so a real plus has to be written %2B. Text outside ASCII is escaped by
  // its UTF-8 bytes: seven Cyrillic letters give fourteen escapes.
  const Case cases[] = {
      {{}, ""},
      {{{"a", "1"}, {"b", ""}}, "a=1&b="},
      {{{"name", "Anna Berg"}, {"mail", "a+b@x.org"}}, "name=Anna+Berg&mail=a%2Bb%40x.org"},
      {{{"q", "&=?/#%"}}, "q=%26%3D%3F%2F%23%25"},
      {{{"keep", "Az09-._~"}}, "keep=Az09-._~"},
      {{{"lang", "Русский"}}, "lang=%D0%A0%D1%83%D1%81%D1%81%D0%BA%D0%B8%D0%B9"},
      {{{"k", "1"}, {"k", "2"}}, "k=1&k=2"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeForm(c.form), c.encoded);
}

}  // namespace
}  // namespace fh

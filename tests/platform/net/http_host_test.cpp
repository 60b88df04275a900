// The host a redirect is judged by: read from the URL by the client's front, for every back end.
#include <gtest/gtest.h>

#include "platform/net/http_url.h"

namespace fh::test {
namespace {

TEST(HttpHost, IsReadFromTheAuthorityInLowerCase) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"http://Example.ORG/market?name=x", "example.org"},
      {"https://cdn.example.org:8443/a", "cdn.example.org"},
      {"http://user:secret@host.example/x", "host.example"},       // credentials are no host
      {"http://evil.example@good.example/", "good.example"},       // the last @ ends them
      {"http://[::1]:8080/x", "[::1]"},                            // an IPv6 address keeps its brackets
      {"http://127.0.0.1", "127.0.0.1"},                           // no path at all
      {"http://host.example?q=a/b", "host.example"},               // a query right after the host
      {"http://host.example#frag@other.example", "host.example"},  // an @ in the fragment is no login
      {"not a url", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HostOf(c.url), c.host) << c.url;
}

}  // namespace
}  // namespace fh::test

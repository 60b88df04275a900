// What the HTTP client's front (http_client.cpp) and its back ends share.
//
// The front checks every request before any I/O (scheme, header names and values, a body only on
// a POST, the hosts a redirect may reach), parses response header lines, keeps the body within its
// cap and turns a back end's ending into the request's outcome, so that every back end fails in
// the same words. A back end (curl_transfer.cpp on the desktop, web/fetch_transfer.cpp in the
// browser) defines HttpRequest::Transfer, HttpClient::Impl and the client's calls that move bytes.
#pragma once

#include <cstddef>

namespace fh::detail {

/// How a back end saw a transfer end.
enum class HttpEnd {
  Complete,           ///< the last response arrived whole (of any status)
  Oversized,          ///< the body passed maxResponseBytes (announced or actual)
  HeadersTooLarge,    ///< the header section passed kMaxHeaderBytes
  CutShort,           ///< the connection ended inside the body
  TimedOut,           ///< timeoutSeconds passed
  RedirectRefused,    ///< a redirect led to a host not allowed (`detail`: that host)
  RedirectFromHttps,  ///< a redirect led from https to anything else
  TooManyRedirects,   ///< more than maxRedirects
  Unreachable,        ///< no server was reached: name not resolved, connection refused, no route
  Failed,             ///< any other transport failure (`detail` says which)
};

/// A server that never ends its header section would otherwise grow the list without bound.
inline constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

}  // namespace fh::detail

#include "tests/support/http_fixture.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace fh::test {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (SameName(n, name)) return v;
  }
  return {};
}

bool RecordedRequest::hasHeader(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

HttpFixture::HttpFixture() {
  // Short idle limits so that stopping never waits long on a kept-alive connection.
  server_.set_keep_alive_timeout(1);
  server_.set_read_timeout(2);
  // Headers and body go out in separate writes; without this each answer waits for a delayed ACK.
  server_.set_tcp_nodelay(true);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("HttpFixture: cannot bind 127.0.0.1");
  // The socket already listens, so connections made before the thread runs wait in its backlog.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() is a no-op until the loop runs; a fixture that stopped sooner would join forever.
  while (!server_.is_running()) std::this_thread::yield();
}

HttpFixture::~HttpFixture() {
  Release();
  server_.stop();
  thread_.join();
}

HttpFixture::Handler HttpFixture::Recording(Handler handler) {
  return [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    const std::size_t q = req.target.find('?');
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    for (const auto& [n, v] : req.headers) r.headers.emplace_back(n, v);
    r.body = req.body;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(r));
    }
    handler(req, res);
  };
}

void HttpFixture::Get(const std::string& pattern, Handler handler) {
  server_.Get(pattern, Recording(std::move(handler)));
}

void HttpFixture::Post(const std::string& pattern, Handler handler) {
  server_.Post(pattern, Recording(std::move(handler)));
}

std::string HttpFixture::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<RecordedRequest> HttpFixture::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t HttpFixture::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void HttpFixture::Hold() {
  std::unique_lock lock(mutex_);
  released_cv_.wait(lock, [this] { return released_; });
}

void HttpFixture::Release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  released_cv_.notify_all();
}

}  // namespace fh::test

#include "tools/maker_server/maker_server.h"

#include <httplib.h>  // Required for: the HTTP server

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "parents/email_address.h"
#include "tools/maker_server/content_store.h"
#include "tools/maker_server/guarded_server.h"
#include "tools/maker_server/log_text.h"
#include "tools/maker_server/static_files.h"
#include "tools/maker_server/subscriptions.h"

namespace maker {
namespace {

// Longest accepted text per sign-up field; a real address has at most 254 characters.
constexpr std::size_t kMaxFieldBytes = 512;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes url-encoding: "a%20b+c" becomes "a b c". On false, `out` holds the part decoded so far
// and must not be used.
bool Decode(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%') {
      // An escape needs two more characters: "%41" passes, "%4" at the end is refused.
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]);
      const int lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // Checked after decoding, so "%0A" is refused just like a raw line break. Bytes from 0x80 up
    // pass, which keeps UTF-8 text whole.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    out += c;
  }
  return true;
}

// The raw query of a request target ("" when there is none).
std::string_view QueryOf(const std::string& target) {
  // The view points into `target`, which must outlive it.
  const std::size_t q = target.find('?');
  return q == std::string::npos ? std::string_view() : std::string_view(target).substr(q + 1);
}

// A missing field and one sent empty both come back as "", so callers can't tell them apart.
std::string FieldOr(const std::map<std::string, std::string>& f, const char* name) {
  auto it = f.find(name);
  return it == f.end() ? std::string() : it->second;
}

// Turns a lookup result into 404, 304 or 200. The headers are set before the tag comparison, so a
// 304 carries the ETag and the cache rule as well.
void Answer(const httplib::Request& req, httplib::Response& res, const std::optional<Content>& content) {
  if (!content) {
    res.status = 404;
    res.set_content("not found\n", "text/plain");
    return;
  }
  res.set_header("ETag", content->etag);
  // Clients must ask again each time (the tag makes that cheap); caches may keep the copy.
  res.set_header("Cache-Control", "no-cache");
  if (req.has_header("If-None-Match") &&
      MatchesIfNoneMatch(req.get_header_value("If-None-Match"), content->etag)) {
    res.status = 304;
    return;
  }
  res.status = 200;
  res.set_content(content->bytes, content->contentType.c_str());
}

void BadRequest(httplib::Response& res, const char* why) {
  res.status = 400;
  res.set_content(std::string(why) + "\n", "text/plain");
}

// The "name" of the query, when it is a valid app name.
std::optional<std::string> AppName(const httplib::Request& req) {
  // A malformed query, a missing name and an invalid one all give nullopt, which the routes answer
  // with 400.
  std::map<std::string, std::string> query;
  if (!ParseForm(QueryOf(req.target), query)) return std::nullopt;
  auto it = query.find("name");
  if (it == query.end() || !IsValidName(it->second)) return std::nullopt;
  return it->second;
}

// A request without a Content-Type counts as a form. Only the start is compared, so a suffix such
// as "; charset=utf-8" is accepted.
bool IsForm(const httplib::Request& req) {
  const std::string type = req.get_header_value("Content-Type");
  return type.empty() || type.starts_with("application/x-www-form-urlencoded");
}

// The "mail" and "name" of a sign-up form, checked; false (with a 400 answer) when either is bad.
bool ReadAddressAndApp(const httplib::Request& req, httplib::Response& res,
                       std::map<std::string, std::string>& form, std::string& mail, std::string& app) {
  if (!IsForm(req) || !ParseForm(req.body, form)) {
    BadRequest(res, "malformed form");
    return false;
  }
  mail = FieldOr(form, "mail");
  app = FieldOr(form, "name");
  if (mail.size() > 254 || !Vantor::IsValidEmailAddress(mail)) {
    BadRequest(res, "mail: an e-mail address");
    return false;
  }
  if (!IsValidName(app)) {
    BadRequest(res, "name: an app name of a-z, 0-9, '_' and '-'");
    return false;
  }
  return true;
}

void StorageFailed(httplib::Response& res, const MakerServer::LogLine& log, const char* what,
                   const std::string& error) {
  log(std::string("cannot ") + what + " a subscription: " + LogText(error));
  res.status = 500;
  res.set_content(std::string("cannot ") + what + " the subscription\n", "text/plain");
}

void Subscribe(SubscriptionStore& store, const MakerServer::LogLine& log, const httplib::Request& req,
               httplib::Response& res) {
  std::map<std::string, std::string> form;
  Subscription s;
  if (!ReadAddressAndApp(req, res, form, s.mail, s.app)) return;
  s.store = FieldOr(form, "store");
  s.language = FieldOr(form, "language");
  s.system = FieldOr(form, "system");
  s.device = FieldOr(form, "device");
  for (const std::string* f : {&s.store, &s.language, &s.system, &s.device}) {
    if (f->size() > kMaxFieldBytes) return BadRequest(res, "a field is too long");
  }
  std::string error;
  if (!store.Add(s, error)) return StorageFailed(res, log, "store", error);
  res.status = 200;
  res.set_content("OK\n", "text/plain");
}

void Unsubscribe(SubscriptionStore& store, const MakerServer::LogLine& log, const httplib::Request& req,
                 httplib::Response& res) {
  std::map<std::string, std::string> form;
  std::string mail, app, error;
  if (!ReadAddressAndApp(req, res, form, mail, app)) return;
  bool removed = false;
  if (!store.Remove(mail, app, removed, error)) return StorageFailed(res, log, "remove", error);
  res.status = 200;
  res.set_content("OK\n", "text/plain");
}

}  // namespace

// "a=1&b&a=2" gives a = "2" and b = "". An empty text is a valid form without fields, but "a=1&"
// fails because the pair after the last '&' has no name. After a failure `fields` may hold the
// pairs read before it.
bool ParseForm(std::string_view text, std::map<std::string, std::string>& fields) {
  fields.clear();
  if (text.empty()) return true;
  while (true) {
    const std::size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    // Only the first '=' separates, so "a=b=c" gives the value "b=c".
    const std::size_t eq = pair.find('=');
    std::string name, value;
    if (!Decode(pair.substr(0, eq), name) || name.empty()) return false;
    if (eq != std::string_view::npos && !Decode(pair.substr(eq + 1), value)) return false;
    fields[name] = std::move(value);
    if (amp == std::string_view::npos) return true;
    text.remove_prefix(amp + 1);
  }
}

struct MakerServer::Impl {
  explicit Impl(const MakerServerDef& def)
      : log(def.log ? def.log : LogLine([](const std::string& line) {
          std::fprintf(stderr, "maker-server: %s\n", line.c_str());
        })),
        http(def.limits, log) {}
  LogLine log;
  GuardedServer http;
  mutable std::mutex mutex;
  std::vector<std::string> paths;                    // of every answered request, for tests
  std::vector<std::pair<std::string, int>> answers;  // path and status, before the answer is sent
  std::unique_ptr<ContentStore> content;
  std::unique_ptr<SubscriptionStore> subscriptions;
  std::unique_ptr<StaticFiles> statics;
};

MakerServer::MakerServer(MakerServerDef def) : impl_(std::make_unique<Impl>(def)), def_(std::move(def)) {}
MakerServer::~MakerServer() = default;

// With a requested port of 0 the address is right only after Start() has stored the bound port.
std::string MakerServer::url() const { return "http://" + def_.host + ":" + std::to_string(port_); }

// Counts what the pre-routing handler recorded, so requests still in progress and those that end
// in an error are included. The path has no query: "/apps" matches "/apps?name=x".
int MakerServer::RequestCount(std::string_view prefix) const {
  std::lock_guard lock(impl_->mutex);
  int n = 0;
  for (const std::string& p : impl_->paths) n += p.starts_with(prefix) ? 1 : 0;
  return n;
}

int MakerServer::AnswerCount(std::string_view prefix, int status) const {
  std::lock_guard lock(impl_->mutex);
  int n = 0;
  for (const auto& [path, code] : impl_->answers) n += path.starts_with(prefix) && code == status ? 1 : 0;
  return n;
}

// Also -1 before Start() has created the database object; the error text is dropped.
int MakerServer::SubscriptionCount(const std::string& app) {
  std::string error;
  return impl_->subscriptions ? impl_->subscriptions->Count(app, error) : -1;
}

std::optional<Subscription> MakerServer::FindSubscription(const std::string& mail, const std::string& app) {
  std::string error;
  return impl_->subscriptions ? impl_->subscriptions->Find(mail, app, error) : std::nullopt;
}

bool MakerServer::Start(std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(def_.content, ec)) {
    error = "the content folder \"" + def_.content.string() + "\" does not exist";
    return false;
  }
  impl_->subscriptions = OpenSubscriptions({.sqliteFile = def_.database, .postgres = def_.postgres}, error);
  if (!impl_->subscriptions || !Bind(error)) return false;
  impl_->content =
      std::make_unique<ContentStore>(def_.content, def_.publicBase.empty() ? url() : def_.publicBase);
  Route();
  Observe();
  return true;
}

// Sets the connection bounds and takes the port.
bool MakerServer::Bind(std::string& error) {
  GuardedServer& http = impl_->http;
  http.set_payload_max_length(kMaxBodyBytes);
  // Short: stopping waits for idle kept-alive connections to time out.
  http.set_keep_alive_timeout(1);
  http.set_keep_alive_max_count(100);  // httplib's 5 would make busy clients reconnect all the time
  http.set_read_timeout(5);
  http.set_write_timeout(5);
  http.set_tcp_nodelay(true);
  port_ = def_.port == 0 ? http.bind_to_any_port(def_.host)
                         : (http.bind_to_port(def_.host, def_.port) ? def_.port : -1);
  if (port_ > 0) {
    impl_->http.WidenBacklog();
    return true;
  }
  error = "cannot listen on " + def_.host + ":" + std::to_string(def_.port);
  return false;
}

// The endpoints of maker_server.h.
void MakerServer::Route() {
  httplib::Server& http = impl_->http;
  ContentStore& content = *impl_->content;
  SubscriptionStore& subscriptions = *impl_->subscriptions;
  const LogLine& log = impl_->log;
  http.Get("/apps", [&content](const httplib::Request& req, httplib::Response& res) {
    const auto name = AppName(req);
    if (!name) return BadRequest(res, "name: an app name of a-z, 0-9, '_' and '-'");
    Answer(req, res, content.Document("apps", *name));
  });
  http.Post("/market", [&content](const httplib::Request& req, httplib::Response& res) {
    std::map<std::string, std::string> form;
    const auto name = AppName(req);
    if (!name) return BadRequest(res, "name: an app name of a-z, 0-9, '_' and '-'");
    if (!IsForm(req) || !ParseForm(req.body, form)) return BadRequest(res, "malformed form");
    Answer(req, res, content.Document("market", *name));
  });
  http.Post(R"(/adv2/([^/]+))", [&content](const httplib::Request& req, httplib::Response& res) {
    std::map<std::string, std::string> form;
    if (!IsForm(req) || !ParseForm(req.body, form)) return BadRequest(res, "malformed form");
    Answer(req, res, content.Document("adv", req.matches[1].str()));
  });
  http.Get(R"(/pictures/([^/]+))", [&content](const httplib::Request& req, httplib::Response& res) {
    Answer(req, res, content.Picture(req.matches[1].str()));
  });
  http.Post("/subscribe", [&subscriptions, &log](const httplib::Request& req, httplib::Response& res) {
    Subscribe(subscriptions, log, req, res);
  });
  http.Post("/unsubscribe", [&subscriptions, &log](const httplib::Request& req, httplib::Response& res) {
    Unsubscribe(subscriptions, log, req, res);
  });
  // Last, so that every path above keeps its own answer.
  if (!def_.staticFolder.empty()) {
    impl_->statics = std::make_unique<StaticFiles>(def_.staticFolder);
    http.Get(R"(/.*)", [&statics = *impl_->statics](const httplib::Request& req, httplib::Response& res) {
      // A range counts bytes of the file itself, so a request for one gets the file uncompressed.
      const bool gzip = !req.has_header("Range") && AcceptsGzip(req.get_header_value("Accept-Encoding"));
      const std::optional<Content> file = statics.File(req.path, gzip);
      res.set_header("Vary", "Accept-Encoding");
      Answer(req, res, file);
      if (res.status != 200) return;
      if (!req.ranges.empty()) {
        // The library cuts the ranges out (as multipart/byteranges when several); whether any of
        // them lies in the file, and the status, are for us to say.
        const auto size = static_cast<ssize_t>(file->bytes.size());
        const bool any = std::any_of(req.ranges.begin(), req.ranges.end(), [size](const auto& r) {
          return r.first >= 0 ? r.first < size : r.second > 0 && size > 0;
        });
        if (!any) {
          res.status = 416;
          res.body.clear();
          res.set_header("Content-Range", "bytes */" + std::to_string(size));
          return;
        }
        res.status = 206;
      }
      // Given as a provider of known length, which the HTTP library sends as it is (ranges
      // included): with a body set directly it would compress text types by itself, a second
      // time for a gzip copy, and ignore a "q=0" that refuses gzip.
      if (!file->encoding.empty()) res.set_header("Content-Encoding", file->encoding);
      auto bytes = std::make_shared<const std::string>(std::move(res.body));
      res.body.clear();
      res.headers.erase("Content-Type");  // set again with the provider
      res.set_content_provider(bytes->size(), file->contentType.c_str(),
                               [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return sink.write(bytes->data() + offset, length);
                               });
    });
  }
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("internal error\n", "text/plain");
  });
}

// Counts what tests ask about and logs each request.
void MakerServer::Observe() {
  httplib::Server& http = impl_->http;
  // Requests are counted before they are answered: the logger runs after the answer is sent, so a
  // client could otherwise see its answer before the server has counted the request.
  http.set_pre_routing_handler([impl = impl_.get()](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(impl->mutex);
    impl->paths.push_back(req.path);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_post_routing_handler([impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(impl->mutex);
    impl->answers.emplace_back(req.path, res.status);
  });
  http.set_logger([impl = impl_.get()](const httplib::Request& req, const httplib::Response& res) {
    impl->log(LogText(req.method) + " " + LogText(req.path) + " " + std::to_string(res.status));
  });
}

// Blocks the calling thread, and relies on the socket bound by Start().
void MakerServer::Run() { impl_->http.listen_after_bind(); }

void MakerServer::Stop() { impl_->http.stop(); }

bool MakerServer::running() const { return impl_->http.is_running(); }

}  // namespace maker

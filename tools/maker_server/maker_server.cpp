#include "tools/maker_server/maker_server.h"

#include <httplib.h>  // Required for: the HTTP server

#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "tools/maker_server/content_store.h"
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

bool Decode(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%') {
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]);
      const int lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    out += c;
  }
  return true;
}

// The raw query of a request target ("" when there is none).
std::string_view QueryOf(const std::string& target) {
  const std::size_t q = target.find('?');
  return q == std::string::npos ? std::string_view() : std::string_view(target).substr(q + 1);
}

std::string FieldOr(const std::map<std::string, std::string>& f, const char* name) {
  auto it = f.find(name);
  return it == f.end() ? std::string() : it->second;
}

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
  std::map<std::string, std::string> query;
  if (!ParseForm(QueryOf(req.target), query)) return std::nullopt;
  auto it = query.find("name");
  if (it == query.end() || !IsValidName(it->second)) return std::nullopt;
  return it->second;
}

bool IsForm(const httplib::Request& req) {
  const std::string type = req.get_header_value("Content-Type");
  return type.empty() || type.starts_with("application/x-www-form-urlencoded");
}

}  // namespace

bool ParseForm(std::string_view text, std::map<std::string, std::string>& fields) {
  fields.clear();
  if (text.empty()) return true;
  while (true) {
    const std::size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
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
  httplib::Server http;
  mutable std::mutex mutex;
  std::vector<std::string> paths;                    // of every answered request, for tests
  std::vector<std::pair<std::string, int>> answers;  // path and status, before the answer is sent
  std::unique_ptr<ContentStore> content;
  std::unique_ptr<Subscriptions> subscriptions;
  std::unique_ptr<StaticFiles> statics;
};

MakerServer::MakerServer(MakerServerDef def) : impl_(std::make_unique<Impl>()), def_(std::move(def)) {}
MakerServer::~MakerServer() = default;

std::string MakerServer::url() const { return "http://" + def_.host + ":" + std::to_string(port_); }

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

int MakerServer::SubscriptionCount(const std::string& app) {
  std::string error;
  return impl_->subscriptions ? impl_->subscriptions->Count(app, error) : -1;
}

bool MakerServer::Start(std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(def_.content, ec)) {
    error = "the content folder \"" + def_.content.string() + "\" does not exist";
    return false;
  }
  impl_->subscriptions = std::make_unique<Subscriptions>(def_.database);
  if (!impl_->subscriptions->ok()) {
    error =
        "cannot open the database \"" + def_.database.string() + "\": " + impl_->subscriptions->openError();
    return false;
  }
  httplib::Server& http = impl_->http;
  http.set_payload_max_length(kMaxBodyBytes);
  // Short: stopping waits for idle kept-alive connections to time out.
  http.set_keep_alive_timeout(1);
  http.set_read_timeout(5);
  http.set_write_timeout(5);
  http.set_tcp_nodelay(true);
  port_ = def_.port == 0 ? http.bind_to_any_port(def_.host)
                         : (http.bind_to_port(def_.host, def_.port) ? def_.port : -1);
  if (port_ <= 0) {
    error = "cannot listen on " + def_.host + ":" + std::to_string(def_.port);
    return false;
  }
  impl_->content =
      std::make_unique<ContentStore>(def_.content, def_.publicBase.empty() ? url() : def_.publicBase);

  ContentStore& content = *impl_->content;
  Subscriptions& subscriptions = *impl_->subscriptions;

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
  http.Post("/subscribe", [&subscriptions](const httplib::Request& req, httplib::Response& res) {
    std::map<std::string, std::string> form;
    if (!IsForm(req) || !ParseForm(req.body, form)) return BadRequest(res, "malformed form");
    Subscription s{FieldOr(form, "mail"),     FieldOr(form, "name"),   FieldOr(form, "store"),
                   FieldOr(form, "language"), FieldOr(form, "system"), FieldOr(form, "device")};
    if (s.mail.find('@') == std::string::npos || s.mail.size() > 254)
      return BadRequest(res, "mail: an e-mail address");
    if (!IsValidName(s.app)) return BadRequest(res, "name: an app name of a-z, 0-9, '_' and '-'");
    for (const std::string* f : {&s.store, &s.language, &s.system, &s.device}) {
      if (f->size() > kMaxFieldBytes) return BadRequest(res, "a field is too long");
    }
    std::string error;
    if (!subscriptions.Add(s, error)) {
      std::fprintf(stderr, "maker-server: cannot store a subscription: %s\n", error.c_str());
      res.status = 500;
      res.set_content("cannot store the subscription\n", "text/plain");
      return;
    }
    res.status = 200;
    res.set_content("OK\n", "text/plain");
  });
  // Last, so that every path above keeps its own answer.
  if (!def_.staticFolder.empty()) {
    impl_->statics = std::make_unique<StaticFiles>(def_.staticFolder);
    http.Get(R"(/.*)", [&statics = *impl_->statics](const httplib::Request& req, httplib::Response& res) {
      Answer(req, res, statics.File(req.path));
    });
  }
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("internal error\n", "text/plain");
  });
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
  http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::fprintf(stderr, "maker-server: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
  });
  return true;
}

void MakerServer::Run() { impl_->http.listen_after_bind(); }

void MakerServer::Stop() { impl_->http.stop(); }

bool MakerServer::running() const { return impl_->http.is_running(); }

}  // namespace maker

#include "platform/device/single_instance.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/time.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>       // Required for: fcntl()
#include <sys/socket.h>  // Required for: socket(), bind(), accept4(), SO_PEERCRED
#include <sys/stat.h>    // Required for: chmod(), lstat()
#include <sys/un.h>      // Required for: sockaddr_un
#include <unistd.h>      // Required for: close(), unlink(), getuid()

#include <cerrno>
#include <cstring>
#define FH_HAVE_LOCAL_SOCKETS 1
#endif

namespace fh {
namespace {

namespace fs = std::filesystem;

#ifdef FH_HAVE_LOCAL_SOCKETS
// A stable short name for a folder, so that the socket path stays within sun_path's 108 bytes.
std::string FolderHash(const fs::path& folder) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(folder, ec);
  if (ec) canonical = fs::absolute(folder, ec);
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : canonical.string()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 15; i >= 0; --i, h >>= 4) out[i] = kHex[h & 15];
  out[16] = 0;
  return out;
}

bool ValidMessage(std::string_view m) {
  if (m.empty() || m.size() > SingleInstance::kMaxMessage) return false;
  for (unsigned char c : m)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

struct Peer {
  int fd = -1;
  std::string buffer;
  double since = 0;  // Time::realtimeSinceStartup when accepted
};

int listener = -1;
fs::path listenerPath;
std::vector<Peer> peers;

fs::path RuntimeFolder() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && fs::is_directory(xdg)) return xdg;
  // No runtime folder (a session without a login manager): one of our own, refused when another
  // user made it first, since they could then read or replace our socket.
  const char* tmp = std::getenv("TMPDIR");
  fs::path folder = fs::path(tmp && *tmp ? tmp : "/tmp") / ("fernhollow-" + std::to_string(getuid()));
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0) {
    return {};
  }
  return folder;
}

bool Address(const fs::path& path, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  const std::string s = path.string();
  if (s.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

// Sends the message to a running copy; false when nobody listens there.
bool HandOver(const fs::path& path, const std::string& message) {
  sockaddr_un addr;
  if (!Address(path, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const std::string line = message + "\n";
    sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
  }
  ::close(fd);
  return sent;
}

bool Listen(const fs::path& path) {
  sockaddr_un addr;
  if (!Address(path, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // The socket is made private before anyone can connect: bind under a 0177 umask.
  const mode_t old = ::umask(0177);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::umask(old);
  if (!bound || ::listen(fd, 16) != 0) {
    ::close(fd);
    return false;
  }
  listener = fd;
  listenerPath = path;
  return true;
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

#endif  // FH_HAVE_LOCAL_SOCKETS

}  // namespace

fs::path SingleInstance::SocketPath(const fs::path& dataFolder) {
#ifdef FH_HAVE_LOCAL_SOCKETS
  fs::path folder = RuntimeFolder();
  if (folder.empty()) return {};
  return folder / ("fernhollow-" + FolderHash(dataFolder) + ".sock");
#else
  (void)dataFolder;
  return {};
#endif
}

SingleInstance::Role SingleInstance::Claim(const fs::path& dataFolder, const std::string& message) {
#ifdef FH_HAVE_LOCAL_SOCKETS
  Release();
  const fs::path path = SocketPath(dataFolder);
  if (path.empty()) {
    Log::Errorf("SingleInstance: no private folder for the instance socket; running on its own");
    return Role::kAlone;
  }
  // Two attempts: a start that loses the race to bind finds the winner listening the second time.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (HandOver(path, message)) return Role::kHandedOver;
    if (Listen(path)) return Role::kPrimary;
    if (errno == EADDRINUSE) {
      // Either a copy that is starting right now, or a socket left by one that died: if nobody
      // answers on the second try, remove it and take its place.
      if (attempt == 0) continue;
      if (HandOver(path, message)) return Role::kHandedOver;
      ::unlink(path.c_str());
      if (Listen(path)) return Role::kPrimary;
    }
  }
  Log::Errorf("SingleInstance: cannot claim {} ({}); running on its own", path.filename().string(),
              std::strerror(errno));
  return Role::kAlone;
#else
  (void)dataFolder;
  (void)message;
  return Role::kAlone;
#endif
}

std::vector<std::string> SingleInstance::Poll() {
  std::vector<std::string> out;
#ifdef FH_HAVE_LOCAL_SOCKETS
  if (listener < 0) return out;
  for (;;) {
    int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (!SameUser(fd)) {
      Log::Errorf("SingleInstance: refused a connection from another user");
      ::close(fd);
      continue;
    }
    if (peers.size() >= SingleInstance::kMaxPending) {
      // Only a misbehaving program keeps this many open; a real start sends its line at once.
      Log::Errorf("SingleInstance: {} connections are waiting already; refused one more", peers.size());
      ::close(fd);
      continue;
    }
    peers.push_back({fd, {}, Time::realtimeSinceStartup});
  }
  for (auto it = peers.begin(); it != peers.end();) {
    char chunk[SingleInstance::kMaxMessage + 1];
    bool done = false;
    for (;;) {
      ssize_t n = ::recv(it->fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        it->buffer.append(chunk, size_t(n));
        if (it->buffer.size() > kMaxMessage + 1) done = true;  // too long: dropped below
        if (!done) continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;  // more may come next frame
      }
      done = true;  // end of stream, an error, or too long
      break;
    }
    const auto newline = it->buffer.find('\n');
    if (newline != std::string::npos || done) {
      std::string line = it->buffer.substr(0, newline);
      if (newline != std::string::npos && ValidMessage(line)) {
        out.push_back(std::move(line));
      } else {
        Log::Errorf("SingleInstance: dropped a malformed message from another start");
      }
      ::close(it->fd);
      it = peers.erase(it);
    } else if (Time::realtimeSinceStartup - it->since > SingleInstance::kSilentSeconds) {
      Log::Errorf("SingleInstance: closed a connection that sent no message within {} s",
                  SingleInstance::kSilentSeconds);
      ::close(it->fd);
      it = peers.erase(it);
    } else {
      ++it;
    }
  }
#endif
  return out;
}

void SingleInstance::Release() {
#ifdef FH_HAVE_LOCAL_SOCKETS
  for (Peer& p : peers) ::close(p.fd);
  peers.clear();
  if (listener >= 0) {
    ::close(listener);
    ::unlink(listenerPath.c_str());
    listener = -1;
    listenerPath.clear();
  }
#endif
}

}  // namespace fh

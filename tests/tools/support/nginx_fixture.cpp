#include "tests/tools/support/nginx_fixture.h"

#include <fcntl.h>       // Required for: open
#include <netinet/in.h>  // Required for: sockaddr_in
#include <signal.h>      // Required for: kill
#include <sys/prctl.h>   // Required for: prctl
#include <sys/socket.h>  // Required for: socket, bind, connect
#include <sys/wait.h>    // Required for: waitpid
#include <unistd.h>      // Required for: fork, execv, geteuid

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fh::test {
namespace {

std::string FindNginx() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

// A port nothing listens on now (the kernel's choice); nginx binds it a moment later.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the one line `from` of the deployment file; a file that no longer has it is a fault.
void ReplaceLine(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos)
    throw std::runtime_error("NginxFixture: the deployment file has no \"" + from + "\"");
  text.replace(at, from.size(), to);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::filesystem::path NginxFixture::DeploymentFile() { return FH_TEST_NGINX_SITE; }

NginxFixture::NginxFixture(const std::filesystem::path& content, int serverPort) {
  if (FindNginx().empty()) {
    why_ = "nginx is not installed (scripts/setup.sh installs the Debian package \"nginx\")";
    return;
  }
  std::filesystem::create_directories(dir_ / "tmp");
  std::filesystem::create_directories(page());
  // Another program may take the free port first: try a few.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (StartOn(content, FreePort(), serverPort)) return;
  }
  throw std::runtime_error("NginxFixture: nginx did not start: " + ReadAll(dir_ / "error.log"));
}

bool NginxFixture::StartOn(const std::filesystem::path& source, int port, int serverPort) {
  port_ = port;
  std::filesystem::remove_all(content());
  std::filesystem::copy(source, content(), std::filesystem::copy_options::recursive);
  for (const char* folder : {"apps", "market", "adv"}) {
    for (const auto& e : std::filesystem::directory_iterator(content() / folder)) {
      std::string text = ReadAll(e.path());
      ReplaceAll(text, "{server}", base());
      WriteAll(e.path(), text);
    }
  }
  std::string site = ReadAll(DeploymentFile());
  ReplaceLine(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";");
  ReplaceLine(site, "root /srv/fernhollow/content;", "root " + content().string() + ";");
  ReplaceLine(site, "root /srv/fernhollow/site;", "root " + page().string() + ";");
  ReplaceLine(site, "server 127.0.0.1:8765;", "server 127.0.0.1:" + std::to_string(serverPort) + ";");
  WriteAll(dir_ / "site.conf", site);
  const std::string d = dir_.path().string();
  // One process, the test's child: it serves as the test's user (as root, workers would switch
  // to "nobody", who cannot enter the private folder) and ends with the test.
  WriteAll(dir_ / "nginx.conf",
           std::string("master_process off;\n") + "pid " + d +
               "/nginx.pid;\n"
               "error_log " +
               d +
               "/error.log warn;\n"
               "events { worker_connections 512; }\n"
               "http {\n"
               "  include /etc/nginx/mime.types;\n"
               "  log_format fh '$request_method $request_uri $status $body_bytes_sent';\n"
               "  access_log " +
               d +
               "/access.log fh;\n"
               "  client_body_temp_path " +
               d +
               "/tmp/body;\n"
               "  proxy_temp_path " +
               d +
               "/tmp/proxy;\n"
               "  fastcgi_temp_path " +
               d +
               "/tmp/fastcgi;\n"
               "  uwsgi_temp_path " +
               d +
               "/tmp/uwsgi;\n"
               "  scgi_temp_path " +
               d +
               "/tmp/scgi;\n"
               "  include " +
               d +
               "/site.conf;\n"
               "}\n");
  pid_ = fork();
  if (pid_ == 0) {
    // nginx ends with the test, however it ends, and holds none of its output streams.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string program = FindNginx(), conf = d + "/nginx.conf";
    execl(program.c_str(), program.c_str(), "-p", d.c_str(), "-c", conf.c_str(), "-g", "daemon off;",
          nullptr);
    _exit(127);
  }
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    if (Accepts(port)) return true;
    ended = waitpid(pid_, nullptr, WNOHANG) == pid_;  // the port was taken, or worse
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (!ended && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  return false;
}

NginxFixture::~NginxFixture() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::vector<std::string> NginxFixture::AccessLog() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(dir_ / "access.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace fh::test

// A small page program that drives the browser back ends in a real browser, for
// backends_test.mjs: HTTP on fetch (a conditional request and its 304, the size cap, the
// time-out, a redirect to a host not allowed, a form POST, a closed port), the data folder on
// IndexedDB (a write that must survive a closed browser), the camera and the microphone (allowed,
// and refused cleanly) and the page's sound (?step=audio).
//
// The page's address says what to do: ?step=write&token=T stores T in the data folder,
// ?step=read reads it back, ?camera=1 also opens the camera. The write step also saves a photo
// (a download here: headless Chromium has no share sheet) and opens a link in a new tab. The results go back
// to the serving script as one JSON object (POST /report), since the browser is closed between the steps.
#include <emscripten.h>  // Required for: the browser's frame loop and the page's address

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/page_audio.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/device/gallery.h"
#include "platform/device/system_url_launcher.h"
#include "platform/device/web/browser_camera.h"
#include "platform/net/http_client.h"

namespace {

using fh::HttpRequestPtr;

struct Check {
  std::string name;
  fh::HttpRequestDef def;
  HttpRequestPtr request;
};

struct Probe {
  std::string step;
  std::string token;
  bool camera = false;
  std::vector<Check> checks;
  std::size_t next = 0;
  nlohmann::json report = nlohmann::json::object();
  std::unique_ptr<fh::CameraFeed> feed;
  int cameraFrames = 0;
  bool reported = false;
};

Probe probe;

std::string PageQuery(const char* key) {
  const std::string script = "new URLSearchParams(location.search).get('" + std::string(key) + "') || ''";
  return emscripten_run_script_string(script.c_str());
}

std::string Origin() { return emscripten_run_script_string("location.origin"); }

void Send(const nlohmann::json& report) {
  const std::string text = report.dump();
  EM_ASM({ fetch("/report", {method : "POST", body : UTF8ToString($0)}); }, text.c_str());
}

void StartNextCheck() {
  if (probe.next >= probe.checks.size()) return;
  Check& c = probe.checks[probe.next];
  // The second request carries the entity tag of the first one's answer.
  if (c.name == "conditional") {
    c.def.headers.Add("If-None-Match", probe.report["plain"]["etag"].get<std::string>());
  }
  c.request = fh::HttpClient::Main().Send(c.def);
}

bool StepHttp() {
  if (probe.next >= probe.checks.size()) return true;
  Check& c = probe.checks[probe.next];
  if (!c.request->Done()) return false;
  probe.report[c.name] = {{"status", c.request->Status()},
                          {"error", c.request->Error()},
                          {"body", std::string(c.request->Text())},
                          {"etag", c.request->ResponseHeader("ETag")},
                          {"unreachable", c.request->Unreachable()}};
  ++probe.next;
  StartNextCheck();
  return probe.next >= probe.checks.size();
}

// The microphone's question, as opening SDL's capture device asks it.
bool StepMicrophone() {
  static bool asked = false;
  if (!asked) {
    asked = true;
    fh::detail::CaptureOpened();
  }
  const std::string state = emscripten_run_script_string("(Module['fhMedia'] || {}).microphone || ''");
  probe.report["microphone"] = state;
  return state != "asking";
}

bool StepCamera() {
  if (!probe.camera) return true;
  if (!probe.feed) {
    probe.feed = fh::MakeBrowserCamera("Camera", {640, 480});
    probe.feed->Start();
  }
  fh::CameraFrame frame;
  if (probe.feed->TakeNewest(frame)) {
    ++probe.cameraFrames;
    probe.report["camera"] = {
        {"frames", probe.cameraFrames}, {"width", frame.width}, {"height", frame.height}};
  }
  const bool refused =
      EM_ASM_INT({ return Module["fhMedia"] && Module["fhMedia"].camera == "denied" ? 1 : 0; });
  if (refused) probe.report["camera"] = {{"refused", true}, {"frames", probe.cameraFrames}};
  if (refused || probe.cameraFrames >= 3) {
    probe.feed->Stop();
    return true;
  }
  return false;
}

bool StepDataFolder() {
  const std::filesystem::path file = fh::Paths::PersistentDataPath() / "probe.txt";
  if (probe.step == "write") {
    if (!probe.report.contains("stored"))
      probe.report["stored"] = fh::Files::WriteAtomic(file, probe.token).ok();
    // Done once the copy out to IndexedDB has finished.
    return EM_ASM_INT({
             var s = Module["fhDataFolder"];
             return s && s.copies > 0 && !s.busy ? 1 : 0;
           }) == 1;
  }
  if (probe.step != "read") return true;
  auto text = fh::Files::ReadText(file);
  probe.report["read"] = text ? *text : std::string();
  return true;
}

// Saves a small picture as the booth does (staged in the data folder, then handed over); the
// serving script sees the download.
void SavePhoto() {
  const std::filesystem::path staged = fh::Paths::PersistentDataPath() / "probe-photo.jpg";
  const std::string bytes = "\xFF\xD8\xFF\xE0probe photo\xFF\xD9";
  fh::Files::WriteAtomic(staged, bytes);
  auto saved = fh::Gallery::SaveExistingFile(staged);
  probe.report["photo"] = {{"saved", saved ? saved->string() : std::string()},
                           {"stagedLeft", fh::Files::Exists(staged)}};
}

// ?step=audio: the page's sound as SDL makes it (a context on Module.SDL2), which the browser
// keeps suspended until a gesture. Reports the state at once and again once it runs.
void AudioFrame() {
  static bool started = false, running = false;
  if (!started) {
    started = true;
    EM_ASM({ Module["SDL2"] = {audioContext : new AudioContext()}; });
    fh::detail::OutputOpened();
  }
  const bool now = EM_ASM_INT({ return Module["SDL2"].audioContext.state == "running" ? 1 : 0; }) == 1;
  if (!probe.reported || now != running) {
    running = now;
    probe.reported = true;
    Send({{"audio", now ? "running" : "suspended"}});
  }
}

void Frame() {
  if (probe.step == "audio") return AudioFrame();
  if (probe.reported) return;
  fh::HttpClient::Main().Poll();
  const bool http = StepHttp();
  const bool camera = StepCamera();
  const bool data = StepDataFolder();
  const bool microphone = StepMicrophone();
  if (http && camera && data && microphone) {
    probe.reported = true;
    // Last, as the new tab puts this page in the background, where its frames stop.
    if (probe.step == "write") probe.report["link"] = fh::SystemUrlLauncher()(Origin() + "/opened");
    Send(probe.report);
  }
}

}  // namespace

int main() {
  probe.step = PageQuery("step");
  probe.token = PageQuery("token");
  probe.camera = PageQuery("camera") == "1";
  const std::string origin = Origin();
  if (probe.step == "write") {
    probe.checks = {
        {"plain", {.url = origin + "/etag.txt"}, nullptr},
        {"conditional", {.url = origin + "/etag.txt"}, nullptr},
        {"oversized", {.url = origin + "/big.bin", .maxResponseBytes = 1000}, nullptr},
        {"timeout", {.url = origin + "/slow", .timeoutSeconds = 0.3}, nullptr},
        {"redirect", {.url = origin + "/elsewhere"}, nullptr},
        {"missing", {.url = origin + "/missing"}, nullptr},
        {"post",
         {.method = fh::HttpMethod::Post,
          .url = origin + "/echo",
          .body = fh::HttpForm{{"store", "Google"}, {"name", "a b&c"}}},
         nullptr},
        // Nothing listens there (the script closed it): no server was reached.
        {"unreachable", {.url = "http://127.0.0.1:" + PageQuery("closed") + "/x"}, nullptr},
    };
  }
  if (probe.step == "write") SavePhoto();
  StartNextCheck();
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}

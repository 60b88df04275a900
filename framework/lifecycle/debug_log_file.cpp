#include "framework/lifecycle/debug_log_file.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/reflect.h"

namespace Vantor {
namespace {

std::string_view KindName(fh::LogKind kind) {
  switch (kind) {
    case fh::LogKind::Error:
      return "Error";
    case fh::LogKind::Assert:
      return "Assert";
    case fh::LogKind::Warning:
      return "Warning";
    case fh::LogKind::Exception:
      return "Exception";
    case fh::LogKind::Info:
      break;
  }
  return "Log";
}

// The run's log file: one banner and one listener per Engine.
class DebugLogFile : public fh::EngineService {
 public:
  explicit DebugLogFile(fh::Engine&) {}
  ~DebugLogFile() override {
    if (listener_ != 0) fh::Log::RemoveListener(listener_);
  }

  void Begin() {
    if (listener_ != 0) return;
    file_ = DebugLogFileComponent::FilePath();
    DebugLogFileComponent::AppendCapped(file_, DebugLogFileComponent::kBanner);
    listener_ = fh::Log::AddListener([this](fh::LogKind kind, std::string_view text) { Write(kind, text); });
  }

 private:
  void Write(fh::LogKind kind, std::string_view text) {
    if (writing_) return;
    writing_ = true;
    const fh::DateTime now = fh::Clock::Now();
    const std::string stamp = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", now.year, now.month, now.day,
                                          now.hour, now.minute, now.second);
    DebugLogFileComponent::AppendCapped(file_,
                                        fmt::format("\n {} {} \n {}\n {}", stamp, KindName(kind), text, ""));
    writing_ = false;
  }

  std::filesystem::path file_;
  int listener_ = 0;
  bool writing_ = false;
};

}  // namespace

FH_DEFINE_TYPE(DebugLogFileComponent)
void DebugLogFileComponent::Reflect(fh::TypeBuilder<DebugLogFileComponent>&) {}

std::filesystem::path DebugLogFileComponent::FilePath() {
  return fh::Paths::PersistentDataPath() / kFileName;
}

void DebugLogFileComponent::AppendCapped(const std::filesystem::path& file, const std::string& text,
                                         std::size_t maxBytes) {
  // A failed append is logged once by fh::Files; the handler does not write that line back here.
  if (!fh::Files::Append(file, text)) return;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size <= maxBytes) return;
  auto read = fh::Files::ReadText(file);
  if (!read) return;
  const std::string& all = *read;
  // Keep the newer half, starting at a line so that no line (or UTF-8 sequence) is cut.
  size_t cut = all.size() - maxBytes / 2;
  const size_t nl = all.find('\n', cut);
  cut = nl == std::string::npos ? all.size() : nl + 1;
  const std::string_view kept = std::string_view(all).substr(cut);
  // Atomic replace, so a crash leaves the old file or the trimmed one.
  fh::Files::WriteAtomic(file, kept);
}

void DebugLogFileComponent::Awake() {
  fh::DontDestroyOnLoad(&gameObject());
  fh::Engine::Current().Service<DebugLogFile>().Begin();
}

}  // namespace Vantor

#include "parents/math_unlocker.h"

#include <algorithm>

#include "framework/config/build_config_util.h"
#include "framework/lifecycle/live_instance.h"
#include "framework/tracking/event_tracker.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace Vantor {
namespace {

struct GateState : fh::EngineService {
  explicit GateState(fh::Engine&) {}
  Event<> onComplete;
  Event<> onError;
  Event<> onShow;
  Event<> onClose;
  fh::Ref<MathUnlocker> instance;
  GateSender sender;
  // Kept for the run, across openings: see the header.
  int correctInRow = 0;
  int wrongInRow = 0;
  double lockedUntil = 0;  // Time::realtimeSinceStartup
  double nextCooldown = MathUnlocker::kFirstCooldownSeconds;
};

GateState& Shared() { return fh::Engine::Current().Service<GateState>(); }

void SetLabel(const fh::Ref<fh::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

FH_DEFINE_TYPE(MathUnlocker)
void MathUnlocker::Reflect(fh::TypeBuilder<MathUnlocker>& t) {
  t.field("StartText", &MathUnlocker::StartText)
      .field("PuzzleText", &MathUnlocker::PuzzleText)
      .field("AnswerText", &MathUnlocker::AnswerText)
      .field("_operationStr", &MathUnlocker::_operationStr)
      .field("_onComplete", &MathUnlocker::_onComplete)
      .field("_onError", &MathUnlocker::_onError)
      .field("_lockMessage", &MathUnlocker::_lockMessage)
      .op("Show", &MathUnlocker::Show)
      .op("Close", &MathUnlocker::Close)
      .op("Set", &MathUnlocker::Set)
      .op("Ok", &MathUnlocker::Ok);
}

Event<>& MathUnlocker::OnComplete() { return Shared().onComplete; }
Event<>& MathUnlocker::OnError() { return Shared().onError; }
Event<>& MathUnlocker::OnShow() { return Shared().onShow; }
Event<>& MathUnlocker::OnClose() { return Shared().onClose; }
MathUnlocker* MathUnlocker::Instance() { return Shared().instance.get(); }
GateSender& MathUnlocker::Sender() { return Shared().sender; }

void MathUnlocker::ShowGlobal(std::function<void()> callback) {
  if (MathUnlocker* gate = Instance()) gate->Show();
  // Show() clears the Sender: the request handed here is the one left pending.
  Sender() = GateSender::Callback(std::move(callback));
}

bool MathUnlocker::IsShow() {
  MathUnlocker* gate = Instance();
  return gate && gate->shown();
}

void MathUnlocker::Awake() {
  if (BecomeLiveInstance(Shared().instance, *this)) ShowLock(false);
}

int MathUnlocker::CorrectAnswersNeeded() {
  int needed = 2;
  try {
    needed = BuildConfigUtil::GetInt("GateCorrectAnswers", 2);
  } catch (const SettingParseError& e) {
    fh::Log::Errorf("MathUnlocker: the setting \"GateCorrectAnswers\" = \"{}\" is not a number; 2 are needed",
                    e.value());
  }
  return std::max(1, needed);
}

double MathUnlocker::CooldownLeft() {
  return std::max(0.0, Shared().lockedUntil - fh::Time::realtimeSinceStartup);
}

void MathUnlocker::ShowLock(bool locked) {
  if (_lockMessage) _lockMessage->SetActive(locked);
}

void MathUnlocker::Update() {
  // The end of a cool-down: a fresh question for whoever is there.
  if (_lockMessage && _lockMessage->activeSelf() && CooldownLeft() <= 0) {
    ShowLock(false);
    Generate();
  }
}

void MathUnlocker::Show() {
  if (shown()) return;
  Sender() = nullptr;
  Shared().correctInRow = 0;
  Generate();
  ShowLock(CooldownLeft() > 0);
  OnShow().Raise();
  AbstractWindow::Show();
  EventTracker::LogTimed(kViewEvent);
}

void MathUnlocker::Close() {
  if (!shown()) return;
  OnClose().Raise();
  AbstractWindow::Close();
  Sender() = nullptr;
  EventTracker::EndTimed(kViewEvent);
}

void MathUnlocker::Set(int value) {
  if (CooldownLeft() > 0) return;
  _answer = value;
  SetLabel(PuzzleText, std::to_string(value));
}

void MathUnlocker::Ok() {
  if (!shown() || CooldownLeft() > 0) return;
  GateState& s = Shared();
  if (_answer != _members[1]) {
    s.correctInRow = 0;
    OnError().Raise();
    _onError.Invoke();
    Generate();
    if (++s.wrongInRow >= kWrongAnswersBeforeCooldown) {
      s.wrongInRow = 0;
      s.lockedUntil = fh::Time::realtimeSinceStartup + s.nextCooldown;
      s.nextCooldown = std::min(kMaxCooldownSeconds, s.nextCooldown * 2);
      ShowLock(true);
    }
    return;
  }
  s.wrongInRow = 0;
  if (++s.correctInRow < CorrectAnswersNeeded()) {
    Generate();
    return;
  }
  Pass();
}

void MathUnlocker::Pass() {
  GateState& s = Shared();
  s.correctInRow = 0;
  s.nextCooldown = kFirstCooldownSeconds;
  // Requesters look for their token during the broadcast, so the Sender is still set here.
  OnComplete().Raise();
  if (Sender().IsCallback()) {
    const std::function<void()> callback = Sender().callback();
    callback();
    Sender() = nullptr;
  }
  _onComplete.Invoke();
  EventTracker::Log(kSuccessEvent);
  Close();
}

void MathUnlocker::Generate() {
  _operation = fh::Random::Range(1, 5);
  // The answer first, uniformly: a question whose answer is mostly 1 is passed by pressing 1.
  _members[1] = fh::Random::Range(1, 9);
  const bool lowerBound = _operation == 2 || _operation == 4;
  std::array<int, 8> fits{};
  int count = 0;
  for (int a = 1; a <= 8; ++a) {
    const int c = DoOperation(a, _members[1]);
    if (lowerBound ? c >= 0 : c <= 9) fits[count++] = a;
  }
  _members[0] = fits[fh::Random::Range(0, count)];
  _members[2] = DoOperation(_members[0], _members[1]);
  _answer = -1;
  SetLabel(PuzzleText, "");
  SetLabel(StartText, std::to_string(_members[0]) + " " + OperatorSign());
  SetLabel(AnswerText, "= " + std::to_string(_members[2]));
  // What the card shows, for the log that a run in the browser is followed by.
  fh::Log::Infof("MathUnlocker: question {} {} ? = {}", _members[0], "+-x/"[std::clamp(_operation, 1, 4) - 1],
                 _members[2]);
}

int MathUnlocker::DoOperation(int a, int b) const {
  switch (_operation) {
    case 2:
      return a - b;
    case 3:
      return a * b;
    case 4:
      return (b != 0 && a % b == 0) ? a / b : -123;
    default:
      return a + b;
  }
}

// The sign at index `_operation`, counting code points of the UTF-8 text (blank when out of range).
std::string MathUnlocker::OperatorSign() const {
  int index = 0;
  for (size_t i = 0; i < _operationStr.size();) {
    const unsigned char lead = static_cast<unsigned char>(_operationStr[i]);
    const size_t len = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 1;
    if (index == _operation) return _operationStr.substr(i, len);
    i += len;
    ++index;
  }
  return " ";
}

}  // namespace Vantor

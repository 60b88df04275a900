#include "parents/math_unlocker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/config/build_config_util.h"
#include "framework/lifecycle/live_instance.h"
#include "framework/tracking/event_tracker.h"
#include "localization/localization.h"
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
  double lockedUntil = 0;  // Time::realtimeSinceStartup
  double nextCooldown = MathUnlocker::kFirstCooldownSeconds;
  // The questions draw from a generator of their own: a seeded run (--seed) asks the same
  // questions however many other random choices its frames made before.
  fh::SeededRandom questions = fh::SeededRandom::FromClock();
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
      .field("_onRight", &MathUnlocker::_onRight)
      .field("_lockMessage", &MathUnlocker::_lockMessage)
      .field("_lockTimeText", &MathUnlocker::_lockTimeText)
      .field("_rightMark", &MathUnlocker::_rightMark)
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
  if (!BecomeLiveInstance(Shared().instance, *this)) return;
  ShowLock(false);
  ShowRightMark(false);
}

int MathUnlocker::CorrectAnswersNeeded() {
  int needed = 2;
  // A setting that cannot be parsed leaves `needed` at 2; a parsed 0 or negative number is raised
  // to 1 at the end.
  try {
    needed = BuildConfigUtil::GetInt("GateCorrectAnswers", 2);
  } catch (const SettingParseError& e) {
    fh::Log::Errorf("MathUnlocker: the setting \"GateCorrectAnswers\" = \"{}\" is not a number; 2 are needed",
                    e.value());
  }
  return std::max(1, needed);
}

double MathUnlocker::CooldownLeft() {
  // Clamped so that an expired cool-down, or one that never started (`lockedUntil` is 0), reads as
  // 0.
  return std::max(0.0, Shared().lockedUntil - fh::Time::realtimeSinceStartup);
}

std::string MathUnlocker::FormatTimeLeft(double seconds) {
  const long long whole = static_cast<long long>(std::ceil(std::max(0.0, seconds) - 1e-9));
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

void MathUnlocker::ShowLock(bool locked) {
  if (_lockMessage) _lockMessage->SetActive(locked);
  if (locked) ShowTimeLeft();
}

void MathUnlocker::ShowTimeLeft() {
  if (!_lockTimeText) return;
  // The current language's words, else the English ones; the bare time when neither has them.
  std::string text = fh::Localization::Get(kTimeLeftKey);
  const std::string left = FormatTimeLeft(CooldownLeft());
  const size_t at = text.find("{0}");
  _lockTimeText->text = at == std::string::npos ? left : text.replace(at, 3, left);
}

void MathUnlocker::ShowRightMark(bool shown) {
  if (_rightMark) _rightMark->SetActive(shown);
  if (!shown) rightMarkUntil_ = 0;
}

void MathUnlocker::Update() {
  if (rightMarkUntil_ > 0 && fh::Time::realtimeSinceStartup >= rightMarkUntil_) ShowRightMark(false);
  if (!_lockMessage || !_lockMessage->activeSelf()) return;
  if (CooldownLeft() > 0) {
    ShowTimeLeft();
    return;
  }
  // The end of a cool-down: a fresh question for whoever is there.
  ShowLock(false);
  Generate();
}

void MathUnlocker::Show() {
  if (shown()) return;
  Sender() = nullptr;
  Shared().correctInRow = 0;
  Generate();
  // A cool-down from an earlier opening may still be running, so the message follows the clock
  // instead of starting hidden.
  ShowLock(CooldownLeft() > 0);
  // Raised before the base class opens the window, so a listener that asks IsShow() still gets
  // false.
  OnShow().Raise();
  AbstractWindow::Show();
  EventTracker::LogTimed(kViewEvent);
}

void MathUnlocker::Close() {
  if (!shown()) return;
  OnClose().Raise();
  AbstractWindow::Close();
  Sender() = nullptr;
  ShowRightMark(false);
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
    ShowRightMark(false);
    OnError().Raise();
    _onError.Invoke();
    Generate();
    s.lockedUntil = fh::Time::realtimeSinceStartup + s.nextCooldown;
    s.nextCooldown = kLaterCooldownSeconds;
    ShowLock(true);
    return;
  }
  _onRight.Invoke();
  if (++s.correctInRow < CorrectAnswersNeeded()) {
    ShowRightMark(true);
    rightMarkUntil_ = fh::Time::realtimeSinceStartup + kRightMarkSeconds;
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
    // Copied out first: a callback that replaces the Sender would otherwise destroy the function
    // while it is running.
    const std::function<void()> callback = Sender().callback();
    callback();
    Sender() = nullptr;
  }
  _onComplete.Invoke();
  EventTracker::Log(kSuccessEvent);
  // Comes last because it clears the Sender, which the requesters' handlers above still have to
  // read.
  Close();
}

void MathUnlocker::Generate() {
  // The answer first, uniformly among 1..8 but never the previous answer: a child who presses one
  // key over and over never gives two right answers in a row.
  fh::SeededRandom& random = Shared().questions;
  const int previous = _members[1];
  do {
    _members[1] = random.Next(1, 9);
  } while (_members[1] == previous);
  // Then an operator and a first operand for which no digit on the card is the answer, so that
  // copying a digit from the card is always wrong. Addition always has one (1 + b, or 2 + 1).
  std::array<std::array<int, 8>, 5> fits{};
  std::array<int, 5> counts{};
  std::array<int, 4> operators{};
  int operatorCount = 0;
  for (int op = 1; op <= 4; ++op) {
    _operation = op;
    for (int a = 1; a <= 8; ++a) {
      const int c = DoOperation(a, _members[1]);
      if (IsFairQuestion(a, _members[1], c)) fits[op][counts[op]++] = a;
    }
    if (counts[op] > 0) operators[operatorCount++] = op;
  }
  _operation = operators[random.Next(0, operatorCount)];
  _members[0] = fits[_operation][random.Next(0, counts[_operation])];
  _members[2] = DoOperation(_members[0], _members[1]);
  _answer = -1;
  SetLabel(PuzzleText, "");
  SetLabel(StartText, std::to_string(_members[0]) + " " + OperatorSign());
  SetLabel(AnswerText, "= " + std::to_string(_members[2]));
}

bool MathUnlocker::IsFairQuestion(int a, int b, int c) const {
  const bool lowerBound = _operation == 2 || _operation == 4;
  if (lowerBound ? c < 0 : c > 9) return false;
  return b != a && b != c;
}

int MathUnlocker::DoOperation(int a, int b) const {
  switch (_operation) {
    case 2:
      return a - b;
    case 3:
      return a * b;
    case 4:
      // The zero test keeps `%` from dividing by zero, and the negative marker is what makes
      // Generate() reject an inexact division.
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
    // The lead byte gives the length of the code point. In the default text the minus sign takes
    // bytes 2 to 4 and × bytes 5 and 6, so `_operation` 3 returns two bytes from offset 5. An
    // unexpected byte counts as one, so the loop always advances.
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

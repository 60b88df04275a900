// MathUnlocker: the parental gate — a modal window with a one-digit equation whose middle operand
// is missing, and a keypad. Only correct answers let the pending request run.
//
// The question (Generate): the missing operand b uniformly among 1..8, so every answer is equally
// likely, drawn again while it equals the previous question's answer; then an
// operator (1 +, 2 −, 3 ×, 4 ÷) uniformly among those that have a fitting first operand, and the
// first operand a uniformly among 1..8 where c = DoOperation(a, b) is acceptable (c >= 0 for − and
// ÷, c <= 9 for + and ×; a ÷ b that is not exact gives -123) and neither a nor c is b. So the
// answer is never a digit on the card, and no two questions in a row have the same answer. There
// is always a question (1 + b, or 2 + 1 for b = 1). The labels show "a op", the entered digit, and
// "= c". The draws come from a generator the run's gate state makes with SeededRandom::FromClock,
// so a run with --seed asks the same questions in the same order whatever its frames drew
// before. Neither the question nor the answer is logged: a child can read a console.
//
// A child must not pass by chance, nor by copying from the card:
//   - `CorrectAnswersNeeded` correct answers in a row (the build setting "GateCorrectAnswers",
//     2 by default, at least 1) pass the gate; each correct answer before that shows a new
//     question, and a wrong answer starts the count again. Each opening starts it again too.
//   - Every wrong answer locks the gate: it shows `_lockMessage` ("ask a grown-up") with the time
//     left in `_lockTimeText` (the text "gate_time_left", "{0}" standing for minutes:seconds) and
//     accepts nothing (digits and confirm are ignored) for a cool-down: 30 s the first time, then
//     10 min each time until the gate is passed. A parent's slip costs half a minute; a masher
//     gets two short tries in its first ten minutes. The cool-down and its length belong to the
//     run, not to an opening: closing and reopening the gate changes nothing. A pass resets them.
//   - Cool-downs run on the real-time clock (Time::realtimeSinceStartup), so pausing game time does
//     not hold them.
//   - A right answer runs `_onRight` (a sound) and shows `_rightMark` (a tick) for
//     `kRightMarkSeconds`; a wrong one runs `_onError` (the card shakes, a softer sound).
//
// Requests:
//   ShowGlobal(callback)  shows the live gate (if any), then makes `callback` the pending Sender;
//                         with no live gate only the Sender is stored and nothing is shown.
//   requester mode        a component subscribes to OnComplete(), calls ShowGlobal(nullptr) and
//                         sets Sender() to its own token; its handler acts only when Sender() holds
//                         that token.
// Ok() that passes: OnComplete() is raised (Sender still set, so requesters see their token), then
// a callback Sender runs once and is cleared, `_onComplete` runs, "Math Answer Success" is reported
// and the gate closes. A wrong answer (nothing entered counts as wrong) raises OnError(), runs
// `_onError` and shows a new question; the gate stays open and the Sender stays. Closing without a
// pass drops the Sender: nothing behind the gate runs. Ok() while the gate is hidden does nothing,
// so a stray confirm can never run `_onComplete`.
//
// Show() on a hidden gate clears the Sender, generates a question, raises OnShow() and opens the
// window; Close() raises OnClose(), closes it and clears the Sender. The timed tracking event
// "View Math Unlocker" runs from every real show to the matching close.
//
// One gate for the app: a gate created while a live one exists destroys its own object; otherwise
// it becomes Instance() and survives scene loads. The statics belong to the running engine.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "framework/util/event.h"
#include "menu/abstract_window.h"
#include "parents/gate_sender.h"
#include "platform/ui/text.h"

namespace Vantor {

class MathUnlocker : public AbstractWindow {
  FH_COMPONENT(MathUnlocker, AbstractWindow)
 public:
  static constexpr const char* kViewEvent = "View Math Unlocker";
  static constexpr const char* kSuccessEvent = "Math Answer Success";
  static constexpr double kFirstCooldownSeconds = 30;
  /// Every cool-down after the first until a pass.
  static constexpr double kLaterCooldownSeconds = 600;
  static constexpr double kRightMarkSeconds = 0.8;
  /// The localized text of the time left; "{0}" is replaced by minutes:seconds.
  static constexpr const char* kTimeLeftKey = "gate_time_left";

  fh::Ref<fh::Text> StartText;
  fh::Ref<fh::Text> PuzzleText;
  fh::Ref<fh::Text> AnswerText;
  int _operation = 1;
  /// Operator signs by `_operation`, one code point each: blank, plus, U+2212, U+00D7, U+00F7.
  std::string _operationStr = " +\u2212\u00D7\u00F7";
  /// First operand, second operand (the answer), result.
  std::array<int, 3> _members{0, 0, 0};
  fh::EventList _onComplete;
  fh::EventList _onError;
  /// Run after every right answer, the last one too.
  fh::EventList _onRight;
  /// The number entered; -1 for nothing.
  int _answer = -1;
  /// Shown while the gate accepts nothing after wrong answers (optional).
  fh::Ref<fh::GameObject> _lockMessage;
  /// Shows the time left of a cool-down (optional).
  fh::Ref<fh::Text> _lockTimeText;
  /// Shown for a moment after a right answer (optional).
  fh::Ref<fh::GameObject> _rightMark;

  // -- Shared state ------------------------------------------------------------------------------
  static Event<>& OnComplete();
  static Event<>& OnError();
  static Event<>& OnShow();
  static Event<>& OnClose();
  /// The live gate; nullptr when there is none.
  static MathUnlocker* Instance();
  /// The pending request.
  static GateSender& Sender();

  /// See the top of this header. `callback` may be empty.
  static void ShowGlobal(std::function<void()> callback);
  /// A live gate exists and its window is shown.
  static bool IsShow();

  void Show() override;
  void Close() override;
  /// Enters `value` (replacing an earlier entry).
  void Set(int value);
  /// Confirms the entry.
  void Ok();
  void Generate();
  int DoOperation(int a, int b) const;

  /// Correct answers in a row that pass the gate ("GateCorrectAnswers", at least 1).
  static int CorrectAnswersNeeded();
  /// Seconds left of the current cool-down; 0 when answers are accepted.
  static double CooldownLeft();
  /// "m:ss" of `seconds`, rounded up to the next whole second.
  static std::string FormatTimeLeft(double seconds);

  void Awake() override;
  void Update() override;

 private:
  std::string OperatorSign() const;
  bool IsFairQuestion(int a, int b, int c) const;
  void ShowLock(bool locked);
  void ShowTimeLeft();
  void ShowRightMark(bool shown);
  void Pass();

  double rightMarkUntil_ = 0;  // Time::realtimeSinceStartup
};

}  // namespace Vantor

// MathUnlocker: the parental gate — a modal window with a one-digit equation whose middle operand
// is missing, and a keypad. Only correct answers let the pending request run.
//
// The question (Generate): operator = Random::Range(1, 5) (1 +, 2 −, 3 ×, 4 ÷); the missing operand
// b = Range(1, 9), so every answer from 1 to 8 is equally likely; then the first operand a is drawn
// uniformly among 1..8 where c = DoOperation(a, b) is acceptable (c >= 0 for − and ÷, c <= 9 for +
// and ×; a ÷ b that is not exact gives -123 and is never accepted). There is always one (a = b for
// − and ÷, a = 1 for + and ×). The labels show "a op", the entered digit, and "= c".
//
// A child must not pass by chance:
//   - `CorrectAnswersNeeded` correct answers in a row (the build setting "GateCorrectAnswers",
//     2 by default, at least 1) pass the gate; each correct answer before that shows a new
//     question, and a wrong answer starts the count again. Each opening starts it again too.
//   - After 3 wrong answers in a row the gate shows `_lockMessage` ("ask a grown-up") and accepts
//     nothing (digits and confirm are ignored) for a cool-down of 30 s, doubled at each further
//     cool-down up to 10 min. The wrong answers, the cool-down and its length belong to the run,
//     not to an opening: closing and reopening the gate changes nothing. A pass resets them.
//   - Cool-downs run on the real-time clock (Time::realtimeSinceStartup), so pausing game time does
//     not hold them.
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
  static constexpr int kWrongAnswersBeforeCooldown = 3;
  static constexpr double kFirstCooldownSeconds = 30;
  static constexpr double kMaxCooldownSeconds = 600;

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
  /// The number entered; -1 for nothing.
  int _answer = -1;
  /// Shown while the gate accepts nothing after wrong answers (optional).
  fh::Ref<fh::GameObject> _lockMessage;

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

  void Awake() override;
  void Update() override;

 private:
  std::string OperatorSign() const;
  void ShowLock(bool locked);
  void Pass();
};

}  // namespace Vantor

// MathUnlocker: the parental gate — a modal window with a one-digit equation whose middle operand
// is missing, and a keypad. Only a correct answer lets the pending request run.
//
// The question (Generate): operator = Random::Range(1, 5) (1 +, 2 −, 3 ×, 4 ÷); first operand a =
// Range(1, 9), kept; then b = Range(1, 9) is drawn until c = DoOperation(a, b) is acceptable (c >= 0
// for − and ÷, c <= 9 for + and ×; a ÷ b that is not exact gives -123 and is never accepted). The
// labels show "a op", the entered digit, and "= c"; the child enters b (always 1 to 8).
//
// Requests:
//   ShowGlobal(callback)  shows the live gate (if any), then makes `callback` the pending Sender;
//                         with no live gate only the Sender is stored and nothing is shown.
//   requester mode        a component subscribes to OnComplete(), calls ShowGlobal(nullptr) and
//                         sets Sender() to its own token; its handler acts only when Sender() holds
//                         that token.
// Ok() with the right answer: OnComplete() is raised (Sender still set, so requesters see their
// token), then a callback Sender runs once and is cleared, `_onComplete` runs, "Math Answer
// Success" is reported and the gate closes. A wrong answer (nothing entered counts as wrong) raises
// OnError(), runs `_onError` and shows a new question; the gate stays open and the Sender stays.
// Closing without a correct answer drops the Sender: nothing behind the gate runs. Ok() while the
// gate is hidden does nothing, so a stray confirm can never run `_onComplete`.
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

  void Awake() override;

 private:
  std::string OperatorSign() const;
};

}  // namespace Vantor

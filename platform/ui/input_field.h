// InputField: a one-line text entry (the e-mail field of a form).
//
// A click on the field (while interactable) gives it the keyboard focus: typed text arrives
// through the UI system (window mode: the input back end's text entry, on while a field has the focus;
// tests and scripts: UiSystem::FeedText / FeedEditKey). Typed text is UTF-8; control characters
// and broken UTF-8 are dropped, and with `characterLimit` > 0 characters beyond the limit are cut
// (characters are code points, not bytes). Every change runs `onValueChanged`. Return, a touch
// on anything else, or DeactivateInputField end the edit: `onEndEdit` runs with the text.
//
// The field shows its text through `textComponent` and shows `placeholder` only while the text
// is empty.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/event_list.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace fh {

class InputField : public Selectable {
  FH_COMPONENT(InputField, Selectable)
 public:
  std::string text;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  /// Characters; 0 for no limit.
  int characterLimit = 0;
  EventList1<std::string> onValueChanged;
  EventList1<std::string> onEndEdit;

  /// Replaces the text (cut to the limit); runs `onValueChanged` on a change.
  void SetText(std::string value);
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  // Editing while focused (the UI system calls these).
  void Append(std::string_view utf8);
  void Backspace();
  /// Called when the focus leaves: runs `onEndEdit`.
  void EndEdit();

  void OnPointerClick(const PointerEvent& e) override;
  void Update() override;
  void OnDisable() override;
};

/// `utf8` without control characters and broken sequences, at most `limit` code points (0: all).
std::string CleanLine(std::string_view utf8, size_t limit = 0);
/// Code points in valid UTF-8.
size_t CountCharacters(std::string_view utf8);

}  // namespace fh

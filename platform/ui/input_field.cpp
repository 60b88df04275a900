/*
 * Filters UTF-8 input into one line of text and reports its changes. Append and Backspace both end
 * in SetText, which cleans the whole value, stops if nothing changed, and otherwise stores it
 * before running onValueChanged. The UI system holds the focus; the field asks for it on a click
 * and gives it up when disabled. Update copies the text to the display component.
 */
#include "platform/ui/input_field.h"

#include "platform/core/reflect.h"
#include "platform/ui/ui_system.h"

namespace fh {

FH_DEFINE_TYPE(InputField)

void InputField::Reflect(TypeBuilder<InputField>& t) {
  t.field("text", &InputField::text)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("characterLimit", &InputField::characterLimit)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit)
      .op("SetText", &InputField::SetText)
      .op("ActivateInputField", &InputField::ActivateInputField)
      .op("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {

// Length of the UTF-8 sequence starting at s[i] if it is well formed (no overlongs, surrogates or
// values past U+10FFFF); 0 otherwise.
size_t SequenceLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  // The high bits of the lead byte give the length: 0xC3 starts two bytes, while a stray
  // continuation byte such as 0xA9 fits no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
  }
  if (n == 2 && c < 0xC2) return 0;
  if (n == 3) {
    if (c == 0xE0 && b(1) < 0xA0) return 0;
    // 0xED followed by 0xA0 or more would encode U+D800 to U+DFFF, the surrogates.
    if (c == 0xED && b(1) >= 0xA0) return 0;
  }
  if (n == 4) {
    if (c == 0xF0 && b(1) < 0x90) return 0;
    if (c > 0xF4 || (c == 0xF4 && b(1) >= 0x90)) return 0;
  }
  return n;
}

}  // namespace

std::string CleanLine(std::string_view utf8, size_t limit) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = SequenceLength(utf8, i);
    if (n == 0) {
      // Skips a single byte, so a valid character right behind a broken lead byte is kept.
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const bool control = n == 1 && (c < 0x20 || c == 0x7F);
    if (!control) {
      // Tested only for characters that would be kept, so dropped ones use up none of the limit:
      // a, tab, b, c with limit 2 gives "ab".
      if (limit > 0 && count >= limit) break;
      out.append(utf8.substr(i, n));
      ++count;
    }
    i += n;
  }
  return out;
}

size_t CountCharacters(std::string_view utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

void InputField::SetText(std::string value) {
  std::string clean = CleanLine(value, characterLimit > 0 ? size_t(characterLimit) : 0);
  if (clean == text) return;
  text = std::move(clean);
  onValueChanged.Invoke(text);
}

bool InputField::isFocused() const {
  if (!Engine::Exists()) return false;
  UiSystem* ui = Engine::Current().FindService<UiSystem>();
  return ui && ui->focused() == this;
}

void InputField::ActivateInputField() {
  if (IsInteractable()) UiSystem::Current().Focus(this);
}

void InputField::DeactivateInputField() {
  if (isFocused()) UiSystem::Current().Focus(nullptr);
}

void InputField::Append(std::string_view utf8) {
  if (characterLimit > 0) {
    const size_t have = CountCharacters(text);
    // A full field must stop here: a remainder of 0 would mean no limit to CleanLine, and a text
    // already over the limit would make the unsigned subtraction wrap.
    if (have >= size_t(characterLimit)) return;
    SetText(text + CleanLine(utf8, size_t(characterLimit) - have));
  } else {
    SetText(text + CleanLine(utf8));
  }
}

void InputField::Backspace() {
  if (text.empty()) return;
  // Walks back from the last byte to the lead byte so that a whole code point goes. With one ASCII
  // letter and a two-byte character, end moves from 2 to 1 and the letter stays.
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  SetText(text.substr(0, end));
}

void InputField::EndEdit() { onEndEdit.Invoke(text); }

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::Update() {
  Selectable::Update();
  if (Text* t = textComponent.get()) t->text = text;
  if (Graphic* p = placeholder.get()) {
    if (p->enabled() != text.empty()) p->setEnabled(text.empty());
  }
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace fh

/*
 * Keeps one process-wide list that Label appends to and Labels exposes by reference, dropping
 * labels with no text or no area until Clear empties it.
 */
#include "platform/render/gui.h"

namespace fh {

namespace {
std::vector<GuiLabel>& Queue() {
  static std::vector<GuiLabel> labels;
  return labels;
}
}  // namespace

void Gui::Label(Rect rect, std::string text, GuiStyle style) {
  if (text.empty() || rect.width <= 0 || rect.height <= 0) return;
  Queue().push_back({rect, std::move(text), style});
}
const std::vector<GuiLabel>& Gui::Labels() { return Queue(); }
void Gui::Clear() { Queue().clear(); }

}  // namespace fh

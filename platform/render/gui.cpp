#include "platform/render/gui.h"

#include "platform/core/run_context.h"

namespace fh {

namespace {
// Labels not yet drawn go with the run that queued them.
struct GuiQueue {
  std::vector<GuiLabel> labels;
};
std::vector<GuiLabel>& Queue() { return RunContext::Get<GuiQueue>().labels; }
}  // namespace

void Gui::Label(Rect rect, std::string text, GuiStyle style) {
  if (text.empty() || rect.width <= 0 || rect.height <= 0) return;
  Queue().push_back({rect, std::move(text), style});
}
const std::vector<GuiLabel>& Gui::Labels() { return Queue(); }
void Gui::Clear() { Queue().clear(); }

}  // namespace fh

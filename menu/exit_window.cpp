/*
 * Runs a window that survives scene loads, opens on the back key and can quit the application. The
 * static functions reach the current window through state shared per engine, and Show and Close
 * announce themselves there before the base class does the work.
 */
#include "menu/exit_window.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace Vantor {
namespace {

struct ExitWindowState : fh::EngineService {
  explicit ExitWindowState(fh::Engine&) {}
  fh::Ref<ExitWindow> instance;
  // Held outside the window, so subscribers can register before one exists and stay registered
  // when the instance changes.
  Event<> onShow;
  Event<> onClose;
};

ExitWindowState& Shared() { return fh::Engine::Current().Service<ExitWindowState>(); }

}  // namespace

FH_DEFINE_TYPE(ExitWindow)
void ExitWindow::Reflect(fh::TypeBuilder<ExitWindow>& t) {
  t.field("_ignoreInScenes", &ExitWindow::_ignoreInScenes)
      .op("Show", &ExitWindow::Show)
      .op("Close", &ExitWindow::Close)
      .op("Exit", &ExitWindow::Exit);
}

ExitWindow* ExitWindow::Instance() { return Shared().instance.get(); }
bool ExitWindow::IsShow() {
  ExitWindow* w = Instance();
  return w && w->shown();
}
void ExitWindow::Hide() {
  if (ExitWindow* w = Instance()) w->Close();
}
Event<>& ExitWindow::OnShow() { return Shared().onShow; }
Event<>& ExitWindow::OnClose() { return Shared().onClose; }

void ExitWindow::Awake() {
  // The latest window to awake takes over; the instance test in Update makes an earlier one ignore
  // the back key.
  Shared().instance = this;
  fh::DontDestroyOnLoad(&gameObject());
}

void ExitWindow::Update() {
  if (!fh::Application::BackKeyDown() || Instance() != this) return;
  const std::string& scene = fh::Engine::Current().scenes().activeScene().name;
  if (std::find(_ignoreInScenes.begin(), _ignoreInScenes.end(), scene) != _ignoreInScenes.end()) return;
  // With the window already open this changes nothing, so a second back press does not close it.
  Show();  // Update runs only while enabled
}

void ExitWindow::Show() {
  // Raised ahead of the base call, so subscribers run while shown() is still false; in Close it is
  // still true.
  if (!shown()) Shared().onShow.Raise();
  AbstractWindow::Show();
}

void ExitWindow::Close() {
  if (shown()) Shared().onClose.Raise();
  AbstractWindow::Close();
}

void ExitWindow::Exit() { fh::Application::Quit(); }

}  // namespace Vantor

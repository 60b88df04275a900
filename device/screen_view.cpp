/*
 * Measures the visible area anew on each call, preferring the toolkit camera's rectangle to the
 * orthographic size.
 */
#include "device/screen_view.h"

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/toolkit_camera.h"

namespace fh {

ScreenView ViewOf(const Camera* camera) {
  if (!camera) return {};
  if (const ToolkitCamera* tk = camera->GetComponent<ToolkitCamera>()) {
    const Rect r = tk->ScreenExtents();
    return {r.width, r.height / 2};
  }
  const float screenHeight = float(std::max(1, Application::screenHeight()));
  const float size = camera->orthographicSize;
  // With size 5, a screen 1000 pixels high and a camera 500 wide, the width is 10 / 1000 x 500 =
  // 5.
  return {2 * size / screenHeight * float(camera->pixelWidth()), size};
}

}  // namespace fh

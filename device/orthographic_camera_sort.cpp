/*
 * Switches the sort mode of the camera beside it once, in Awake; a later change of the mode by
 * other code stays.
 */
#include "device/orthographic_camera_sort.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace fh {

FH_DEFINE_TYPE(OrthographicCameraSort)
void OrthographicCameraSort::Reflect(TypeBuilder<OrthographicCameraSort>&) {}

void OrthographicCameraSort::Awake() {
  Camera* camera = GetComponent<Camera>();
  // Leaves before the write below, which would go through a null pointer.
  if (!camera) {
    Log::Errorf("OrthographicCameraSort: [{}] has no camera", gameObject().name());
    return;
  }
  camera->transparencySortMode = TransparencySortMode::Orthographic;
}

}  // namespace fh

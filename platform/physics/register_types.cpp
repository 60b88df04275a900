// Physics types for scene files, and layer names for scene files.
#include "platform/physics/register_types.h"

#include "platform/core/scene_file.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/spring_joint2d_component.h"

namespace fh {

void RegisterPhysicsTypes() {
  BoxCollider::StaticType();
  Rigidbody2D::StaticType();
  SpringJoint2DComponent::StaticType();
  SceneFile::SetLayerResolver([](std::string_view name) { return Layers::NameToLayer(name); });
}

}  // namespace fh

// Registers the physics components (BoxCollider, Rigidbody2D, SpringJoint2D) so that scene files
// can name them, and lets scene files name layers ("layer": "Character") through Layers.
#pragma once

namespace fh {

void RegisterPhysicsTypes();

}  // namespace fh

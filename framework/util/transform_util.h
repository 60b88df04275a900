// TransformUtil: replace one coordinate of an object's position or of a box collider's size.
//
// SetX/Y/Z change the world position, SetLocalX/Y/Z the local position, SetSizeX/Y/Z the collider's
// local size; the other two coordinates stay. Units are world (or local) units.
#pragma once

namespace fh {
class Transform;
class BoxCollider;
}  // namespace fh

namespace Vantor {

class TransformUtil {
 public:
  static void SetX(fh::Transform& t, float x);
  static void SetY(fh::Transform& t, float y);
  static void SetZ(fh::Transform& t, float z);
  static void SetLocalX(fh::Transform& t, float x);
  static void SetLocalY(fh::Transform& t, float y);
  static void SetLocalZ(fh::Transform& t, float z);
  static void SetSizeX(fh::BoxCollider& c, float x);
  static void SetSizeY(fh::BoxCollider& c, float y);
  static void SetSizeZ(fh::BoxCollider& c, float z);
};

}  // namespace Vantor

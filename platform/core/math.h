// Math types shared by the whole engine: vectors and quaternions (glm), colours, rectangles.
//
// Units: world units for positions, degrees for Euler angles, radians never appear in an API.
// Colours are linear floats in [0, 1]; `Color32` is the 8-bit form used for pixels.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>             // Required for: glm::vec2/3/4
#include <glm/gtc/quaternion.hpp>  // Required for: glm::quat

namespace fh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }

  friend bool operator==(const Color&, const Color&) = default;
};

/// Component-wise interpolation, `t` clamped to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

Color32 ToColor32(const Color& c);
Color ToColor(const Color32& c);

/// An axis-aligned rectangle: `x`, `y` is the lower-left (world) or top-left (pixels) corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// Euler angles in degrees (applied z, then x, then y, as the editor shows them) to a rotation.
Quat EulerToQuat(Vec3 degrees);
/// The inverse of EulerToQuat; each angle in [0, 360).
Vec3 QuatToEuler(const Quat& q);

float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace fh

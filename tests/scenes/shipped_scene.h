// ShippedScene: a play scene of the build loaded with every library's types, drawn headless at
// 1024x768, with helpers to read its animators, sounds and particles.
#pragma once

#include <string>

#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/render/particle_system.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {

class ShippedScene : public PlayFixture {
 protected:
  void Open(const char* scene);
  /// The object at a path from a root, inactive parts too ("Hedgehog/Face").
  static GameObject& At(const char* path);
  static bool In(const char* object, const char* state, int layer = 0);
  static bool Sounding(const char* object);
  static bool Emitting(const char* object);
  /// A touch held on `object` (plus `offset`) for `frames`, then released.
  void Hold(const char* object, int frames, Vec3 offset = Vec3{0});
  void Tap(const char* object, Vec3 offset = Vec3{0});
  void ExpectQuiet();
};

}  // namespace fh::test

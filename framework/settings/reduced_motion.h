// ReducedMotion: the parents' choice of calmer pictures, for the components that move or flash.
//
// While on: objects do not shake (the kitchen shelves' vibration is skipped), nothing flashes
// (the open prize chest's flash is skipped), and every particle system emits a third of its
// particles (ParticleSystem::SetEmissionScale). Off by default; the parents' settings set it at
// start and when changed. Components ask `Enabled()` at the moment they would shake or flash.
#pragma once

namespace Vantor {

struct ReducedMotion {
  /// The share of particles emitted while on.
  static constexpr float kParticleShare = 1.0f / 3.0f;

  static bool Enabled();
  static void Set(bool on);
};

}  // namespace Vantor

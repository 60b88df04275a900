/*
 * Keeps one process-wide flag for components to ask, and passes each change on to the particle
 * system.
 */
#include "framework/settings/reduced_motion.h"

#include "platform/render/particle_system.h"

namespace Vantor {

namespace {
bool reduced = false;
}

bool ReducedMotion::Enabled() { return reduced; }

void ReducedMotion::Set(bool on) {
  reduced = on;
  fh::ParticleSystem::SetEmissionScale(on ? kParticleShare : 1.0f);
}

}  // namespace Vantor

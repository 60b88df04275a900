#include "framework/settings/reduced_motion.h"

#include "platform/core/run_context.h"
#include "platform/render/particle_system.h"

namespace Vantor {

namespace {
// The run's choice (run_context.h); each run applies the stored one again.
struct ReducedMotionOfRun {
  bool reduced = false;
};
bool& Reduced() { return fh::RunContext::Get<ReducedMotionOfRun>().reduced; }
}  // namespace

bool ReducedMotion::Enabled() { return Reduced(); }

void ReducedMotion::Set(bool on) {
  Reduced() = on;
  fh::ParticleSystem::SetEmissionScale(on ? kParticleShare : 1.0f);
}

}  // namespace Vantor

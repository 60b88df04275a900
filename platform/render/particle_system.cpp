// ParticleSystem: emission by rate and bursts, simple motion, dots or sprites.

#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/run_context.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"

namespace fh {

namespace {

constexpr float kGravity = 9.81f;
// Particles made per frame at most by the rate, so a long frame cannot flood the system.
constexpr int kMaxPerFrame = 10000;

// A round dot whose alpha falls off from the centre, shared by every system.
const Texture& SoftDot() {
  // Built on the first call and kept from then on. Each texel's alpha is the square root of one
  // minus its centre's distance from the middle, in radii: at three quarters of the radius alpha
  // is still about half, and the corners, beyond one radius, clamp to 0.
  static const TexturePtr dot = [] {
    constexpr int n = 32;
    TexturePtr t = Texture::Create({.width = n, .height = n});
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float d = std::hypot(float(x) + 0.5f - n / 2.0f, float(y) + 0.5f - n / 2.0f) / (n / 2.0f);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        t->SetPixel(x, y, {255, 255, 255, uint8_t(std::lround(255 * std::sqrt(a)))});
      }
    return t;
  }();
  return *dot;
}

}  // namespace

FH_DEFINE_TYPE(ParticleBurst)

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
  t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

FH_DEFINE_TYPE(ParticleSystem)

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  // The strings are the keys scene files use, so renaming one breaks scenes that set it.
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("bursts", &ParticleSystem::bursts)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("sprite", &ParticleSystem::sprite)
      .field("randomSeed", &ParticleSystem::randomSeed)
      .op("Play", &ParticleSystem::Play)
      .op("Stop", &ParticleSystem::Stop)
      .op("Clear", &ParticleSystem::Clear)
      .op("Emit", &ParticleSystem::Emit)
      .op("SetEmission", &ParticleSystem::SetEmission)
      .op("SetEmissionRate", &ParticleSystem::SetEmissionRate);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A system already emitting keeps its cycle and its random sequence; only a stopped one is
  // reseeded. Particles still alive from an earlier run stay.
  if (emitting_) return;
  random_ = SeededRandom(randomSeed);
  emitting_ = true;
  cycleTime_ = 0;
  owed_ = 0;
  // Bursts at the very start of the cycle go out at once.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

// Only emission ends here: Update moves and ages the living before it looks at this flag.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

namespace {
// The run's (run_context.h), like the reduced-motion choice that sets it.
struct EmissionScaleOfRun {
  float scale = 1.0f;
};
float& RunEmissionScale() { return RunContext::Get<EmissionScaleOfRun>().scale; }
}  // namespace

void ParticleSystem::SetEmissionScale(float scale) { RunEmissionScale() = std::clamp(scale, 0.0f, 1.0f); }
float ParticleSystem::EmissionScale() { return RunEmissionScale(); }

void ParticleSystem::Emit(int count) {
  // With a scale of 0.5 a burst of 30 becomes 15; a burst of 1 at 0.1 rounds to 0 and is raised to
  // 1. A count of zero or less is left alone and the loop below makes nothing.
  if (const float scale = EmissionScale(); scale < 1.0f && count > 0)
    count = std::max(1, int(std::lround(float(count) * scale)));
  // The limit is tested before each particle, so a burst that only partly fits is cut short.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) spawn();
}

// Takes three random numbers per particle, in the order turn, radius, angle. Another order or
// number of draws would change what every seed produces.
void ParticleSystem::spawn() {
  const Transform& t = transform();
  const float turn = glm::radians(float((random_.NextDouble() * 2 - 1) * shapeAngle));
  const Vec3 up = t.up();
  // The direction turned about the object's forward axis within the cone.
  const Vec3 dir = glm::normalize(glm::angleAxis(turn, t.forward()) * up);
  // The radius itself is drawn evenly, not the area, so births lie denser towards the centre.
  const float r = float(random_.NextDouble()) * shapeRadius;
  const float a = float(random_.NextDouble() * 2 * 3.14159265358979);
  const Vec3 offset = t.right() * (r * std::cos(a)) + up * (r * std::sin(a));
  // Position and velocity are stored in world space, which is why living particles ignore later
  // moves of the object. The lower limit on lifetime keeps Draw's division by it valid.
  particles_.push_back({t.position() + offset, dir * startSpeed, 0, std::max(1e-3f, startLifetime)});
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime;
  // Age and move the living first, so new ones start at their birth place this frame.
  const Vec3 fall{0, -kGravity * gravityModifier * dt, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this frame's fall already counts in this frame's move.
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles for this frame's
  // births.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  const float before = cycleTime_;
  cycleTime_ += dt;
  const float cycle = std::max(1e-3f, duration);
  // Bursts whose time the cycle passed this frame, over as many cycles as the frame spans.
  for (const ParticleBurst& b : bursts) {
    // Bursts at the cycle's start are sent by Play and by the wrap at the end of this method;
    // counting them here too would send them twice.
    if (b.time <= 0) continue;
    for (float start = std::floor(before / cycle) * cycle; start < cycleTime_; start += cycle) {
      const float at = start + b.time;
      // The interval excludes its start and includes its end, so a burst on a frame boundary fires
      // once. With a looping duration of 5 and a burst at 1, a frame from 4.9 to 6.2 skips 1 and
      // fires at 6. Without looping, times past the first cycle are refused.
      if (at > before && at <= cycleTime_ && (looping || at <= cycle)) Emit(b.count);
    }
  }
  if (emissionEnabled && emissionRate > 0) {
    // Fractions carry over: at a rate of 10 and 0.016 s per frame, 0.16 is owed each frame; the
    // seventh reaches 1.12, makes one particle and keeps about 0.12.
    owed_ += emissionRate * EmissionScale() * dt;
    const int n = std::min(kMaxPerFrame, int(owed_));
    // The whole number is paid off even if maxParticles stops some from being made, so dropped
    // particles are not made up later. What exceeds kMaxPerFrame stays owed.
    owed_ -= float(n);
    // Already scaled through the rate.
    for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) spawn();
  }
  // Tested after emission, so the last frame of a single cycle still sends its bursts and its
  // share of the rate.
  if (!looping && cycleTime_ >= cycle) {
    emitting_ = false;
    return;
  }
  if (looping && cycleTime_ >= cycle) {
    // The overshoot is kept so that cycles do not drift: 5.1 of 5 continues at 0.1.
    cycleTime_ = std::fmod(cycleTime_, cycle);
    for (const ParticleBurst& b : bursts)
      if (b.time <= 0) Emit(b.count);
  }
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return RenderComponent::bounds();
  // The box starts at a real particle; starting from an empty one at the origin would stretch it
  // there.
  Bounds b = Bounds::FromMinMax(particles_[0].position, particles_[0].position);
  for (const Particle& p : particles_) b.Encapsulate(p.position);
  b.Expand(Vec3(startSize, startSize, 0));
  return b;
}

void ParticleSystem::Draw(DrawContext& ctx) {
  const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : &SoftDot();
  // An empty rectangle makes the back end draw the whole dot.
  const Rect source = sprite && sprite->texture ? sprite->rect : Rect{};
  // Size and colour are read here, not stored at birth, so changing them affects living particles
  // too.
  const float px = startSize * ctx.pixelsPerUnit;
  for (const Particle& p : particles_) {
    Color c = startColor;
    const float left = 1 - p.age / p.lifetime;
    // With a lifetime of 5 and an age of 4.5, 0.1 of the life is left and alpha is halved.
    if (left < 0.2f) c.a *= left / 0.2f;
    const Vec2 at = ctx.ToPixels(p.position);
    if (!ctx.Visible(at - px * 0.5f, at + px * 0.5f)) continue;
    ctx.backend.DrawQuad({.texture = tex, .source = source, .position = at, .size = {px, px}, .color = c});
  }
}

}  // namespace fh

// ParticleSystem: a simple 2D emitter of short-lived dots or sprites.
//
//   {"type": "ParticleSystem", "emissionRate": 20, "startLifetime": 1.5, "startSpeed": 2,
//    "startSize": 0.2, "startColor": [1, 1, 0.6, 1], "gravityModifier": 0.5, "shapeAngle": 25,
//    "bursts": [{"time": 0, "count": 30}], "sprite": "Sprites/leaf", "randomSeed": 7}
//
// While playing it emits `emissionRate` particles per second of game time (while emission is on)
// and each burst's `count` once per cycle of `duration` seconds when the cycle reaches its `time`;
// without `looping` it stops emitting after one cycle. A particle starts at the object's position
// (within `shapeRadius`), flies at `startSpeed` world units per second in a direction within
// `shapeAngle` degrees of the object's up axis, falls with `gravityModifier` x 9.81 units/s², and
// dies after `startLifetime` seconds; it keeps its own path when the object moves. It is drawn as
// `sprite` (`startSize` world units across) or, without one, as a soft round dot, tinted by
// `startColor`, fading out over the last fifth of its life.
//
// Play starts (or restarts the cycle of) a stopped system; Stop ends emission and lets the living
// particles finish; Clear removes them. `isPlaying` holds from Play until Stop (or the end of a
// one-cycle run) and the last particle's death. Randomness comes from a generator seeded with
// `randomSeed` on every Play, so a run is repeatable. At most `maxParticles` live at once; further
// emissions are dropped.
#pragma once

#include <vector>

#include "platform/core/random.h"
#include "platform/render/render_component.h"
#include "platform/render/sprite.h"

namespace fh {

struct ParticleBurst {
  FH_RECORD(ParticleBurst)
  /// Seconds into the cycle.
  float time = 0;
  int count = 10;
};

class ParticleSystem : public RenderComponent {
  FH_COMPONENT(ParticleSystem, RenderComponent)
 public:
  bool playOnAwake = true;
  bool looping = true;
  /// Seconds per cycle.
  float duration = 5;
  bool emissionEnabled = true;
  /// Particles per second.
  float emissionRate = 10;
  std::vector<ParticleBurst> bursts;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;
  float shapeAngle = 25;
  float shapeRadius = 0;
  int maxParticles = 1000;
  SpritePtr sprite;
  int randomSeed = 0;

  void Play();
  void Stop();
  void Clear();
  /// Emits `count` particles now (also when stopped).
  void Emit(int count);
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return int(particles_.size()); }
  /// Switches emission on or off (bound operations take a bool).
  void SetEmission(bool on) { emissionEnabled = on; }
  void SetEmissionRate(float rate) { emissionRate = rate; }

  /// Every system's emission (rate and bursts) is scaled by this, [0, 1]; a burst keeps at least
  /// one particle. The app lowers it for reduced motion; 1 by default, and again in each new run.
  static void SetEmissionScale(float scale);
  static float EmissionScale();

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;
  Bounds bounds() const override;
  bool boundsCoverDrawing() const override { return true; }
  void Draw(DrawContext& ctx) override;

 private:
  void spawn();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float owed_ = 0;  // fractional particles carried between frames
  SeededRandom random_{0};

 private:
};

}  // namespace fh

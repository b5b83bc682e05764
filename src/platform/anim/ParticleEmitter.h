#pragma once
// A particle system: bursts and a steady rate of small quads that fly out, shrink or grow and change
// colour over their lifetime along a gradient that code may replace. Simulated in scaled time.
#include "platform/anim/Gradient.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform::anim {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
};

class ParticleEmitter : public Component {
public:
  /// Particles emitted at once when the emitter starts.
  int burst = 20;
  /// Particles per second afterwards.
  float rate = 0;
  /// Seconds each particle lives.
  float lifetime = 1;
  /// Units per second, in a random direction within `spread` degrees of the object's up axis.
  float speed = 4;
  float spread = 60;
  float startSize = 0.3f;
  float endSize = 0.05f;
  Gradient colorOverLifetime;
  /// Stop emitting after this many seconds; 0: forever.
  float duration = 0;
  int maxParticles = 500;

  void OnStarted() override;
  void OnFrame() override;

  void SetColorOverLifetime(const Gradient& gradient) { colorOverLifetime = gradient; }
  const std::vector<Particle>& particles() const { return particles_; }
  /// The colour a particle shows now.
  Color ColorOf(const Particle& p) const { return colorOverLifetime.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1); }
  void Emit(int count);
  /// A reused copy keeps its particle buffer.
  void ClearForReuse();

private:
  std::vector<Particle> particles_;
  float emitDebt_ = 0;
  float elapsed_ = 0;
};

void RegisterAnimTypes();

}  // namespace platform::anim

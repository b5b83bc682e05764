#pragma once
// The stress scene's particle work written flat: a fixed number of live hit-effect particles (sparks and dust,
// as the game's two hit effects make them) in one contiguous array, aged, moved, sized and coloured each frame
// and written into one quad stream. A particle that dies is emitted again elsewhere, so the count stays.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace velkaro_flat {

/// One drawn particle, as the game hands its quads to the renderer.
struct FlatQuad {
  glm::vec3 position{0};
  float size = 0;
  glm::vec4 color{1};
};

class FlatParticles {
public:
  /// `count` live particles spread over `radius` units around the origin, placed with `seed`.
  FlatParticles(int count, float radius, std::uint32_t seed);

  void Frame(float seconds);
  const std::vector<FlatQuad>& quads() const { return quads_; }
  /// Particles emitted again after dying, over all frames so far.
  std::uint64_t reemitted() const { return reemitted_; }

private:
  struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0;
    int kind = 0;
  };

  void Emit(Particle& p);
  float Next();  // 0..1, a cheap generator as the game's own random numbers are

  std::vector<Particle> particles_;
  std::vector<FlatQuad> quads_;
  float radius_;
  std::uint32_t state_;
  std::uint64_t reemitted_ = 0;
};

}  // namespace velkaro_flat

#include "GlShaders.h"

#include <string>

#include "engine/base/Log.h"

namespace platform::render::gl {
namespace {

// Where an instance's model matrix and texture rectangle come from: a full instance, or a particle
// quad (centre and size, tint) turned to face the camera. The quad's matrix is built exactly as a full
// instance of it would be, so both draw the same pixels.
constexpr const char* kInstanceInputs = R"(
layout(location = 3) in mat4 aModel;
layout(location = 8) in vec4 aUvRect;
mat4 Model() { return aModel; }
vec2 Uv(vec2 uv) { return aUvRect.xy + uv * aUvRect.zw; }
)";
constexpr const char* kParticleInputs = R"(
layout(location = 3) in vec4 aCentreSize;
uniform mat4 uFacing;
mat4 Model() {
  float size = aCentreSize.w;
  return mat4(uFacing[0] * size, uFacing[1] * size, uFacing[2] * size, vec4(aCentreSize.xyz, 1.0));
}
vec2 Uv(vec2 uv) { return uv; }
)";

// Light is worked out per vertex: the meshes are low-poly with flat faces, where that is exact, and
// the rasteriser then pays for one colour per pixel instead of a normal and a light.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
uniform vec2 uUvTiling;
uniform vec4 uColor;
uniform bool uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec2 vUv;
out vec4 vShade;
out vec3 vToEye;
void main() {
  mat4 model = Model();
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vec3 light = vec3(1.0);
  if (!uUnlit) {
    vec3 normal = normalize(transpose(inverse(mat3(model))) * aNormal);
    light = uAmbient + uLightColor * max(dot(normal, uToLight), 0.0);
  }
  vShade = vec4(uColor.rgb * aTint.rgb * light, uColor.a * aTint.a);
  vToEye = world.xyz - uEye;
  vUv = Uv(aUv) * uUvTiling + uUvOffset;
}
)";

// Distance-field alpha: the edge sits at 0.5; the ramp is about one screen pixel wide at any size.
constexpr const char* kDistanceField = R"(
float DistanceAlpha(float distance) {
  float ramp = max(fwidth(distance) * 0.7, 1e-4);
  return smoothstep(0.5 - ramp, 0.5 + ramp, distance);
}
)";

// Built in variants (TEXTURED, DISTANCE_FIELD, FOG) so that no pixel pays for a feature its material
// or view does not use.
constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vShade;
in vec3 vToEye;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 base = vShade;
#if defined(DISTANCE_FIELD)
  base.a *= DistanceAlpha(texture(uTexture, vUv).a);
#elif defined(TEXTURED)
  base *= texture(uTexture, vUv);
#endif
  vec3 rgb = base.rgb + uEmission;
#ifdef FOG
  rgb = mix(rgb, uFogColor, smoothstep(uFogRange.x, uFogRange.y, length(vToEye)));
#endif
  fragColor = vec4(rgb, base.a);
}
)";

// One triangle over the whole screen at the far plane, wound clockwise like the scene's front faces.
// Each corner carries its view ray, unprojected but not divided: p.xyz - eye * p.w points along the
// ray and is linear across the screen, so the interpolated value is exact.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vRay;
void main() {
  vec2 ndc = vec2(gl_VertexID == 2 ? 3.0 : -1.0, gl_VertexID == 1 ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vRay = (far.xyz - uEye * far.w) * sign(far.w);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Elevation picks the gradient. The hills' ridge is a sum of harmonics of the azimuth, each taken from
// a power of the azimuth's unit vector (no trigonometry per pixel), so it closes up all the way round.
// The higher ones put a few crests into even a portrait screen's narrow view, where the low ones alone
// read as one slanted band.
constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uHills;
out vec4 fragColor;
vec2 times(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }
void main() {
  vec3 direction = normalize(vRay);
  float elevation = direction.y;
  vec2 z1 = normalize(direction.xz + vec2(1e-6, 0.0));
  vec2 z2 = times(z1, z1), z3 = times(z2, z1), z4 = times(z2, z2), z5 = times(z4, z1);
  vec2 z7 = times(z4, z3), z11 = times(z7, z4), z17 = times(z11, times(z4, z2));
  float ridge = 0.045 + 0.012 * z3.x + 0.008 * z3.y + 0.008 * z4.y + 0.005 * z5.x + 0.009 * z7.y +
                0.007 * z11.x + 0.004 * z17.y;
  vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(elevation, 0.0, 1.0)));
  // The hills' feet fade into the haze, so no edge shows where the ground ends.
  float hill = step(elevation, ridge) * step(-0.02, elevation);
  vec3 hills = mix(uHorizon, uHills, smoothstep(0.0, 0.7, (elevation + 0.02) / (ridge + 0.02)));
  fragColor = vec4(mix(sky, hills, hill), 1.0);
}
)";

constexpr const char* kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aFill;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
flat out int vFill;
void main() {
  gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vFill = int(aFill + 0.5);
}
)";

constexpr const char* kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vFill;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vFill == 0) fragColor = vColor;
  else if (vFill == 1) fragColor = texture(uTexture, vUv) * vColor;
  else fragColor = vec4(vColor.rgb, vColor.a * DistanceAlpha(texture(uTexture, vUv).a));
}
)";

// Logs why a shader or program failed; `readLog` is the matching info-log query.
void LogFailure(const char* name, const char* what, GLuint object, PFNGLGETSHADERINFOLOGPROC readLog) {
  char info[1024] = {};
  readLog(object, sizeof info, nullptr, info);
  log::Error(std::string("renderer: ") + name + " " + what + ": " + info);
}

GLuint Compile(GLenum stage, const std::string& source, const char* name) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    LogFailure(name, "shader does not compile", shader, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment, const char* name) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      LogFailure(name, "program does not link", program, glGetProgramInfoLog);
      glDeleteProgram(program);
      program = 0;
    }
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  return program;
}

std::string VertexSource(std::string_view header, const char* body) { return std::string(header) + body; }
std::string FragmentSource(std::string_view header, const char* body, const std::string& defines = {}) {
  return std::string(header) + defines + kDistanceField + body;
}

std::string MeshDefines(MeshVariant variant) {
  std::string defines;
  if (variant.textured) defines += "#define TEXTURED\n";
  if (variant.distanceField) defines += "#define DISTANCE_FIELD\n";
  if (variant.fog) defines += "#define FOG\n";
  return defines;
}

}  // namespace

GLuint BuildMeshProgram(std::string_view header, MeshVariant variant) {
  const std::string vertex = std::string(header) + (variant.particles ? kParticleInputs : kInstanceInputs) + kMeshVertex;
  return Link(vertex, FragmentSource(header, kMeshFragment, MeshDefines(variant)), variant.particles ? "particle" : "mesh");
}
GLuint BuildScreenProgram(std::string_view header) {
  return Link(VertexSource(header, kScreenVertex), FragmentSource(header, kScreenFragment), "screen");
}
GLuint BuildSkyProgram(std::string_view header) {
  return Link(VertexSource(header, kSkyVertex), FragmentSource(header, kSkyFragment), "sky");
}

}  // namespace platform::render::gl

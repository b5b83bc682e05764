/*
 * Holds the GLSL sources for meshes, sky and screen quads, and turns each vertex and fragment pair
 * into a linked program. A build puts the shared header before each body, compiles both stages,
 * links them and drops the shader objects. Failures are logged under the program's name and come
 * back as 0. A GL context must be current when a build function runs.
 */
#include "platform/render/gl/GlShaders.h"

#include <string>

#include "platform/core/Log.h"

namespace platform::render::gl {
namespace {

// A mat4 attribute takes four locations, so aModel fills 3 to 6 and the tint starts at 7. These
// numbers must match the vertex array setup. Normals use the inverse transpose of the model
// matrix, which keeps them perpendicular to the surface under uneven scaling. The UV is first
// placed inside aUvRect (offset in xy, size in zw), then tiled and shifted.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aUvRect;
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
uniform vec2 uUvTiling;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec3 vWorld;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUv = (aUvRect.xy + aUv * aUvRect.zw) * uUvTiling + uUvOffset;
  vTint = aTint;
}
)";

// Distance-field alpha: the edge sits at 0.5; the ramp is about one screen pixel wide at any size.
constexpr const char* kDistanceField = R"(
float DistanceAlpha(float distance) {
  float ramp = max(fwidth(distance) * 0.7, 1e-4);
  return smoothstep(0.5 - ramp, 0.5 + ramp, distance);
}
)";

// The order of the steps matters: emission is added after lighting, so it glows in the dark, and
// fog comes last, so it also covers emission. Fog leaves alpha alone. uToLight is not normalized
// here and must arrive with unit length, and uFogRange.x must be below uFogRange.y for smoothstep
// to be defined. With a range of 50 to 150, a point 100 units away is mixed half with the fog
// colour.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform bool uDistanceField;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uFog;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (uDistanceField) texel = vec4(1.0, 1.0, 1.0, DistanceAlpha(texel.a));
  vec4 base = texel * uColor * vTint;
  vec3 rgb = base.rgb;
  if (!uUnlit) {
    float lambert = max(dot(normalize(vNormal), uToLight), 0.0);
    rgb *= uAmbient + uLightColor * lambert;
  }
  rgb += uEmission;
  if (uFog) rgb = mix(rgb, uFogColor, smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uEye)));
  fragColor = vec4(rgb, base.a);
}
)";

// One triangle over the whole screen at the far plane; the fragment finds its view direction.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vNdc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Elevation picks the gradient; the hills are a sum of whole-number harmonics of the azimuth, so they
// close up seamlessly all the way round.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uHills;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uEye);
  float elevation = direction.y;
  float azimuth = atan(direction.x, direction.z);
  float ridge = 0.045 + 0.025 * sin(3.0 * azimuth + 1.3) + 0.015 * sin(7.0 * azimuth + 0.4) +
                0.006 * sin(17.0 * azimuth + 2.1);
  vec3 sky = mix(uHorizon, uZenith, pow(clamp(elevation, 0.0, 1.0), 0.55));
  float hill = step(elevation, ridge) * step(-0.01, elevation);
  vec3 hills = mix(uHills, uHorizon, clamp(elevation / max(ridge, 1e-3), 0.0, 1.0) * 0.45);
  fragColor = vec4(mix(sky, hills, hill), 1.0);
}
)";

// Maps pixels with the origin at the top left to clip space, flipping y. In a 1280 by 720
// viewport, (0, 0) becomes (-1, 1) and (320, 180) becomes (-0.5, 0.5). The fill mode arrives as a
// float, and adding 0.5 before truncation guards against a value just below the whole number. It
// is passed on flat because integers cannot be interpolated.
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

// Fill 0 is the plain vertex colour and 1 multiplies it by the texture. Other values take only the
// coverage from the texture's alpha and the colour from the vertex.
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
  // Zero-filled so the message is a valid empty string even if the query writes nothing; a longer
  // log is cut to 1023 characters.
  char info[1024] = {};
  readLog(object, sizeof info, nullptr, info);
  log::Error(std::string("renderer: ") + name + " " + what + ": " + info);
}

// Returns a shader the caller must delete, or 0 on failure, which GL never uses as a shader name.
GLuint Compile(GLenum stage, const std::string& source, const char* name) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  // The null length array tells GL the text is zero-terminated. GL copies the text during this
  // call, so `source` need not outlive it.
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

// Both stages compile before either is checked, so one run reports the errors of both.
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
  // Runs on every path. Deleting 0 is ignored by GL, and a shader still attached to a program is
  // only marked and goes away with that program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  return program;
}

std::string VertexSource(const char* body) { return std::string(kShaderHeader) + body; }
// DistanceAlpha must be declared before the body that calls it; a body without such a call is
// unaffected.
std::string FragmentSource(const char* body) { return std::string(kShaderHeader) + kDistanceField + body; }

}  // namespace

GLuint BuildMeshProgram() { return Link(VertexSource(kMeshVertex), FragmentSource(kMeshFragment), "mesh"); }
GLuint BuildScreenProgram() { return Link(VertexSource(kScreenVertex), FragmentSource(kScreenFragment), "screen"); }
GLuint BuildSkyProgram() { return Link(VertexSource(kSkyVertex), FragmentSource(kSkyFragment), "sky"); }

}  // namespace platform::render::gl

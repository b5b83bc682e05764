#include "platform/render/gl/GlShaders.h"

#include <string>

#include "platform/core/Log.h"

namespace platform::render::gl {
namespace {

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
void main() {
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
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

constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform bool uDistanceField;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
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
  fragColor = vec4(rgb + uEmission, base.a);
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

std::string VertexSource(const char* body) { return std::string(kShaderHeader) + body; }
std::string FragmentSource(const char* body) { return std::string(kShaderHeader) + kDistanceField + body; }

}  // namespace

GLuint BuildMeshProgram() { return Link(VertexSource(kMeshVertex), FragmentSource(kMeshFragment), "mesh"); }
GLuint BuildScreenProgram() { return Link(VertexSource(kScreenVertex), FragmentSource(kScreenFragment), "screen"); }

}  // namespace platform::render::gl

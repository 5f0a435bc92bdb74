#include "engine/render/GlShader.h"

#include <fmt/format.h>

namespace engine {

std::string ShaderPreamble() {
#ifdef MARLOWICK_GLES
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    return "#version 330 core\n";
#endif
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

namespace {

GLuint Compile(GLenum stage, std::string_view body, std::string& error) {
    const std::string source = ShaderPreamble() + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error =
            fmt::format("{} shader: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool GlProgram::Build(std::string_view vertexBody, std::string_view fragmentBody,
                      std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

namespace shaders {

// Per-vertex: position, normal, uv, colour. Per-instance: the model matrix (locations 4-7),
// so runs of equal mesh and material draw in one call. Model matrices are rotation times
// scale, whose inverse transpose is the matrix itself with each axis divided by its
// squared length: normals stay right under a squashed box without a second matrix.
const char* const surfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProjection;
uniform vec4 u_uvScaleOffset;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
invariant gl_Position;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    mat3 m = mat3(a_model);
    vec3 squaredScale = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(squaredScale, vec3(1e-12)));
    v_uv = a_uv * u_uvScaleOffset.xy + u_uvScaleOffset.zw;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

const char* const surfaceFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_lit;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform int u_pointCount;
uniform vec3 u_pointPosition[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRange[4];
uniform vec3 u_cameraPosition;
uniform int u_fog;
uniform vec2 u_fogRange;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    vec4 base = texture(u_texture, v_uv) * u_color * v_color;
    vec3 rgb = base.rgb;
    if (u_lit != 0) {
        vec3 n = normalize(v_normal);
        vec3 light = u_ambient + u_sunColor * max(dot(n, -u_sunDirection), 0.0);
        for (int i = 0; i < 4; ++i) {
            if (i >= u_pointCount)
                break;
            vec3 toLight = u_pointPosition[i] - v_world;
            float d = length(toLight);
            float fade = clamp(1.0 - d / u_pointRange[i], 0.0, 1.0);
            light += u_pointColor[i] * fade * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0);
        }
        rgb *= light;
    }
    rgb += u_emission;
    if (u_fog != 0) {
        float d = length(v_world - u_cameraPosition);
        float keep = clamp((u_fogRange.y - d) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
        rgb = mix(u_fogColor, rgb, keep);
    }
    o_color = vec4(rgb, base.a);
}
)";

// The outlined object's hull, pushed outwards on screen from the object's centre by a
// fixed number of pixels. Unlike pushing along normals this leaves no gaps at the hard
// edges of boxes, whose corners have one normal per face.
const char* const outlineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProjection;
uniform vec3 u_center;
uniform vec2 u_viewport;
uniform float u_width;
invariant gl_Position;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    vec4 clip = u_viewProjection * world;
    vec4 center = u_viewProjection * vec4(u_center, 1.0);
    vec2 away = (clip.xy / clip.w - center.xy / max(center.w, 1e-4)) * u_viewport;
    float len = length(away);
    if (len > 1e-5 && u_width > 0.0)
        clip.xy += away / len * (u_width * 2.0 / u_viewport) * clip.w;
    gl_Position = clip;
}
)";

const char* const outlineFragment = R"(
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

// One triangle over the whole view; the direction of each pixel comes from the inverse
// view-projection, so the gradient stays level as the camera turns.
const char* const skyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const skyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_top;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPosition);
    // Flat at the horizon so the sky meets the ground colour without a seam.
    float t = smoothstep(0.0, 0.6, dir.y);
    o_color = vec4(mix(u_horizon, u_top, t), 1.0);
}
)";

} // namespace shaders

} // namespace engine

// engine/render/GlShader.h
#pragma once

#include <string>
#include <string_view>

#include "engine/render/Gl.h"

namespace engine {

// The first lines of every shader: GLSL 3.30 on the desktop, GLSL ES 3.00 on the phone.
// Shader bodies stay inside what both accept (no geometry stages, no texture buffers,
// explicit precision-safe maths).
std::string ShaderPreamble();

// A linked program; frees itself. Uniform locations are looked up once by the renderer.
class GlProgram final {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log in `error`.
    bool Build(std::string_view vertexBody, std::string_view fragmentBody, std::string& error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

// The renderer's shader bodies (without the preamble).
namespace shaders {
extern const char* const surfaceVertex;
extern const char* const surfaceFragment;
extern const char* const outlineVertex;
extern const char* const outlineFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
} // namespace shaders

} // namespace engine

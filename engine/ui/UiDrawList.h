// engine/ui/UiDrawList.h
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
    Vector2 position; // screen pixels, origin bottom-left
    Vector2 uv;       // v = 0 at the bottom of the texture
    Color color;
};

// One step of drawing the widgets, in order.
struct UiDrawCommand {
    enum class Kind : std::uint8_t {
        Triangles, // vertices [first, first + count) as a triangle list
        Glyph,     // one character
        PushClip,  // clip what follows to `clip` (intersected with the enclosing clip)
        PopClip,
    };
    Kind kind = Kind::Triangles;
    std::shared_ptr<const Texture> texture; // Triangles: null = untextured
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // Glyph: the pen position on the baseline, the em size in pixels, the colour.
    char32_t codepoint = 0;
    FontFace face = FontFace::Sans;
    Vector2 pen;
    float emSize = 0;
    Color color;
    Rect clip; // PushClip, screen pixels
};

// What the widgets draw in a frame, in a form that needs no graphics library: the Dear ImGui
// bridge (UiImGui) turns it into draw-list calls, and tests read it directly.
class UiDrawList {
public:
    void Clear();

    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                 const std::shared_ptr<const Texture>& texture);
    // An axis-aligned rectangle with its uv rectangle.
    void AddRect(const Rect& screen, const Color& color,
                 const std::shared_ptr<const Texture>& texture = nullptr, Vector2 uvMin = {0, 0},
                 Vector2 uvMax = {1, 1});
    // A convex polygon, fanned from its first point.
    void AddConvex(const std::vector<UiVertex>& polygon,
                   const std::shared_ptr<const Texture>& texture);
    void AddGlyph(char32_t codepoint, FontFace face, Vector2 pen, float emSize, const Color& color);
    void PushClip(const Rect& screen);
    void PopClip();
    // Adds another list's drawing after this one's, as if drawn here.
    void Append(const UiDrawList& other);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiDrawCommand>& Commands() const { return commands_; }

private:
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                     const std::shared_ptr<const Texture>& texture);

    std::vector<UiVertex> vertices_;
    std::vector<UiDrawCommand> commands_;
};

} // namespace engine

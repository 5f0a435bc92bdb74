// engine/render/FontAtlas.h
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RichText.h"
#include "engine/render/Texture.h"

struct ImFontAtlas;
struct ImFont;

namespace engine {

// $MARLOWICK_FONT when set, else DejaVu Sans where Debian's fonts-dejavu-core puts it.
std::string DefaultFontPath();

enum class TextAlignment { Left, Center, Right };

// One font baked into a texture (through Dear ImGui's stb_truetype builder) for the
// world-space labels. Latin, Latin-1, Latin Extended-A, punctuation and currency signs.
class FontAtlas final {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads the font file at `bakePixels` per em; false (and `error`) when it cannot.
    bool Build(const std::string& file, float bakePixels, std::string& error);
    bool IsBuilt() const { return font_ != nullptr; }

    // White pixels with the glyph coverage in alpha.
    const std::shared_ptr<const Texture>& texture() const { return texture_; }

    // Lays the runs out as quads in the label's plane: x right, y up, facing -z, one
    // world unit per `pointsPerUnit` points of run size; lines stack downwards and the
    // block is centred vertically on the origin, each line aligned on x = 0.
    std::shared_ptr<Mesh> Layout(const std::vector<RichTextRun>& runs, TextAlignment alignment,
                                 float pointsPerUnit) const;
    // Width and height of the laid-out block in the same units.
    Vector2 Measure(const std::vector<RichTextRun>& runs, float pointsPerUnit) const;

private:
    struct Glyph {
        unsigned codepoint;
        float x0, y0, x1, y1, advance; // em fractions, y down from the line top
        float u0, v0, u1, v1;
        bool visible;
    };
    struct PlacedGlyph {
        Glyph glyph;
        float x, size; // pen position in units and the run's size in units per em
        Color32 color;
    };
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        float width = 0, height = 0; // units
    };
    std::vector<Line> Arrange(const std::vector<RichTextRun>& runs, float pointsPerUnit) const;
    const Glyph* Find(unsigned codepoint) const;

    std::unique_ptr<ImFontAtlas> atlas_;
    ImFont* font_ = nullptr;
    std::shared_ptr<const Texture> texture_;
    std::vector<Glyph> glyphs_; // sorted by codepoint
    float lineHeight_ = 1.2f;   // em fractions
};

} // namespace engine

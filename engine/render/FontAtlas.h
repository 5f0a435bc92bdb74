// engine/render/FontAtlas.h
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

struct ImFontAtlas;
struct ImFont;

namespace engine {

// One font baked into a texture (through Dear ImGui's stb_truetype builder) for the
// world-space labels. Latin, Latin-1, Latin Extended-A, punctuation and currency signs.
// Lines are laid out as the widgets lay theirs (LayoutText, with the same font's metrics);
// the atlas only gives each glyph its quad.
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
    const Font& metrics() const { return metrics_; }

    // Lays the runs out as quads in the label's plane: x right, y up, facing -z, one world
    // unit of height (ascent to descent) per `pointsPerUnit` points of run size; lines
    // stack downwards and the block is centred vertically on the origin, each line placed
    // against x = 0 by the alignment of its runs.
    std::shared_ptr<Mesh> Layout(const std::vector<RichTextRun>& runs, float pointsPerUnit) const;
    // Width and height of the laid-out block in the same units.
    Vector2 Measure(const std::vector<RichTextRun>& runs, float pointsPerUnit) const;

private:
    struct Glyph {
        unsigned codepoint;
        float x0, y0, x1, y1; // fractions of the baked height, y down from the line top
        float u0, v0, u1, v1;
        bool visible;
    };
    TextLayoutResult Arrange(const std::vector<RichTextRun>& runs, float pointsPerUnit) const;
    void AddQuad(Mesh& mesh, const LaidGlyph& laid, float x, float baseline) const;
    const Glyph* Find(unsigned codepoint) const;

    std::unique_ptr<ImFontAtlas> atlas_;
    ImFont* font_ = nullptr;
    Font metrics_;
    std::shared_ptr<const Texture> texture_;
    std::vector<Glyph> glyphs_; // sorted by codepoint
    float ascent_ = 0.8f;       // the baked line top to the baseline, fraction of the height
};

} // namespace engine

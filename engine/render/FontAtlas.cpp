/*
 * Bakes a font into a texture and turns rich text runs into meshes of textured quads. Build must
 * succeed first; until then Layout gives an empty mesh and Measure zero. Both of these go through
 * Arrange, which rescales the runs and calls LayoutText, so a measured size matches the mesh's
 * layout. AddQuad then places each glyph using the boxes and texture coordinates saved by Build.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <filesystem>

#include <imgui.h>
#include <imgui_internal.h>

namespace engine {

// Constructor and destructor live here because the header only forward-declares ImFontAtlas, which
// unique_ptr must see in full to delete.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Build(const std::string& file, float bakePixels, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "font not found: " + file;
        return false;
    }
    // Inclusive first/last pairs closed by a zero. It is static because Dear ImGui keeps the
    // pointer instead of copying the ranges.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x20A0,
                                     0x20CF, 0x2190, 0x2193, 0x25A0, 0x25CF, 0};
    auto atlas = std::make_unique<ImFontAtlas>();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    ImFont* font = atlas->AddFontFromFileTTF(file.c_str(), bakePixels, &config, ranges);
    if (!font || !atlas->Build()) {
        error = "cannot bake the font " + file;
        return false;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
    std::vector<Color32> rows(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are copied in reverse: for a height of 256, row 0 comes from source row 255. The
        // pixels belong to the atlas, so the copy is made while it is alive.
        const unsigned char* src = pixels + std::size_t(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x)
            rows[std::size_t(y) * w + x] = {src[x * 4], src[x * 4 + 1], src[x * 4 + 2],
                                            src[x * 4 + 3]};
    }
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(w, h, std::move(rows));
    texture->repeat = false;

    glyphs_.clear();
    const float em = font->FontSize;
    // Dividing by the baked size makes the boxes independent of bakePixels. V is flipped to match
    // the reversed rows, so 0.25 becomes 0.75.
    for (const ImFontGlyph& g : font->Glyphs)
        glyphs_.push_back({g.Codepoint, g.X0 / em, g.Y0 / em, g.X1 / em, g.Y1 / em, g.U0,
                           1.0f - g.V0, g.U1, 1.0f - g.V1, g.Visible != 0});
    // Find does a binary search and relies on this order.
    std::sort(glyphs_.begin(), glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    ascent_ = font->Ascent / em;
    if (!metrics_.Load(file)) {
        error = "cannot read the font's metrics from " + file;
        return false;
    }
    // The atlas owns the ImFont, so font_ is valid only as long as atlas_ holds this same atlas;
    // the two must be replaced together.
    atlas_ = std::move(atlas);
    font_ = font;
    texture_ = std::move(texture);
    return true;
}

// An unknown character falls back to '?'. The recursion goes one level deep at most, and the
// result is null only when '?' is absent too.
const FontAtlas::Glyph* FontAtlas::Find(unsigned codepoint) const {
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, unsigned c) { return g.codepoint < c; });
    if (it != glyphs_.end() && it->codepoint == codepoint) return &*it;
    if (codepoint != '?') return Find('?');
    return nullptr;
}

// Run sizes are heights (ascent to descent) in points, as Dear ImGui sizes a font; the layout
// works in em of the label's units.
TextLayoutResult FontAtlas::Arrange(const std::vector<RichTextRun>& runs,
                                    float pointsPerUnit) const {
    // pointsPerUnit must not be zero. With 10 points per unit and 1.17 of height per em, a run of
    // size 36 becomes 36 / 11.7, about 3.08 em, which is 3.6 units tall.
    const float toEm = 1.0f / (pointsPerUnit * metrics_.pixelHeightPerEm());
    std::vector<RichTextRun> scaled = runs;
    for (RichTextRun& run : scaled) {
        run.size *= toEm;
        // This is a distance rather than a font height, so it is converted to label units without
        // the em factor.
        run.monoSpace /= pointsPerUnit;
    }
    return LayoutText(scaled, TextLayoutSettings{}, metrics_);
}

Vector2 FontAtlas::Measure(const std::vector<RichTextRun>& runs, float pointsPerUnit) const {
    if (!IsBuilt()) return Vector2::zero;
    return Arrange(runs, pointsPerUnit).size;
}

// `x` is the glyph's left end and `baseline` its line's, in the label's plane.
void FontAtlas::AddQuad(Mesh& mesh, const LaidGlyph& laid, float x, float baseline) const {
    // Skipping a glyph does not shift the others, as their positions come from the finished
    // layout.
    if (laid.sprite >= 0 || laid.codepoint == '\t') return; // no sprites in the world
    const Glyph* g = Find(unsigned(laid.codepoint));
    if (!g || !g->visible) return;
    // Reverses the em conversion in Arrange: 3.08 em times 1.17 is 3.6 units again.
    const float height = laid.size * metrics_.pixelHeightPerEm();
    const float x0 = x + g->x0 * height, x1 = x + g->x1 * height;
    // Glyph boxes hang from the baked line top, which sits ascent_ above the baseline.
    const float y0 = baseline - (g->y0 - ascent_) * height;
    // Box y grows downwards while the label's grows upwards, hence the subtraction. With ascent_
    // 0.8, height 10 and baseline 0, a box from 0.2 to 0.8 spans y = 6 down to 0.
    const float y1 = baseline - (g->y1 - ascent_) * height;
    // Read before the insert, so the indices below point at this glyph's own four vertices.
    const auto base = std::uint32_t(mesh.vertices.size());
    // Corners run bottom left, bottom right, top right, top left; the texture coordinates must
    // follow the same order.
    mesh.vertices.insert(mesh.vertices.end(), {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
    mesh.uv.insert(mesh.uv.end(), {{g->u0, g->v1}, {g->u1, g->v1}, {g->u1, g->v0}, {g->u0, g->v0}});
    mesh.colors.insert(mesh.colors.end(), 4, Color32::FromColor(laid.color));
    mesh.normals.insert(mesh.normals.end(), 4, Vector3::back);
    // Both triangles wind clockwise as seen from the -z side, the side the normals face.
    mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

std::shared_ptr<Mesh> FontAtlas::Layout(const std::vector<RichTextRun>& runs,
                                        float pointsPerUnit) const {
    auto mesh = std::make_shared<Mesh>();
    if (!IsBuilt()) return mesh;
    const TextLayoutResult laid = Arrange(runs, pointsPerUnit);
    // The layout aligns the lines in a box as wide as the widest; moving the box by the
    // line's own alignment puts each line against x = 0.
    const float top = laid.size.y * 0.5f;
    for (const LaidLine& line : laid.lines) {
        const float shift = line.align == TextAlign::Left     ? 0.0f
                            : line.align == TextAlign::Center ? -laid.size.x * 0.5f
                                                              : -laid.size.x;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const LaidGlyph& g = laid.glyphs[i];
            // `top` is half the block's height and pen.y counts downwards from there, which
            // centres the block on y = 0.
            AddQuad(*mesh, g, shift + g.pen.x + g.glyphOffset, top - g.pen.y);
        }
    }
    // Called once, after the vertex and index arrays have been filled directly.
    mesh->MarkChanged();
    return mesh;
}

} // namespace engine

#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/text/Utf8.h"

namespace engine {

std::string DefaultFontPath() {
    if (const char* env = std::getenv("MARLOWICK_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Build(const std::string& file, float bakePixels, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "font not found: " + file;
        return false;
    }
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
    for (const ImFontGlyph& g : font->Glyphs)
        glyphs_.push_back({g.Codepoint, g.X0 / em, g.Y0 / em, g.X1 / em, g.Y1 / em, g.AdvanceX / em,
                           g.U0, 1.0f - g.V0, g.U1, 1.0f - g.V1, g.Visible != 0});
    std::sort(glyphs_.begin(), glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    lineHeight_ = (font->Ascent - font->Descent) / em;
    atlas_ = std::move(atlas);
    font_ = font;
    texture_ = std::move(texture);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(unsigned codepoint) const {
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, unsigned c) { return g.codepoint < c; });
    if (it != glyphs_.end() && it->codepoint == codepoint) return &*it;
    if (codepoint != '?') return Find('?');
    return nullptr;
}

std::vector<FontAtlas::Line> FontAtlas::Arrange(const std::vector<RichTextRun>& runs,
                                                float pointsPerUnit) const {
    std::vector<Line> lines(1);
    for (const RichTextRun& run : runs) {
        const float size = run.size / pointsPerUnit;
        if (run.kind == RichTextRun::Kind::LineBreak) {
            lines.back().height = std::max(lines.back().height, size * lineHeight_);
            lines.emplace_back();
            continue;
        }
        if (run.kind != RichTextRun::Kind::Text) continue; // no sprites in the world
        const Color32 color = Color32::FromColor(run.color);
        for (std::size_t i = 0; i < run.text.size();) {
            const Utf8Char decoded = DecodeUtf8(std::string_view(run.text).substr(i));
            const unsigned c = decoded.codePoint;
            i += decoded.length;
            Line& line = lines.back();
            line.height = std::max(line.height, size * lineHeight_);
            const Glyph* g = Find(c);
            if (!g) continue;
            line.glyphs.push_back({*g, line.width, size, color});
            line.width += g->advance * size;
        }
    }
    // An empty line still takes the height of the text around it.
    float lastHeight = 0;
    for (Line& line : lines) {
        if (line.height == 0) line.height = lastHeight;
        lastHeight = line.height;
    }
    return lines;
}

Vector2 FontAtlas::Measure(const std::vector<RichTextRun>& runs, float pointsPerUnit) const {
    if (!IsBuilt()) return Vector2::zero;
    Vector2 size;
    for (const Line& line : Arrange(runs, pointsPerUnit)) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

std::shared_ptr<Mesh> FontAtlas::Layout(const std::vector<RichTextRun>& runs,
                                        TextAlignment alignment, float pointsPerUnit) const {
    auto mesh = std::make_shared<Mesh>();
    if (!IsBuilt()) return mesh;
    const std::vector<Line> lines = Arrange(runs, pointsPerUnit);
    float total = 0;
    for (const Line& line : lines) total += line.height;
    float top = total * 0.5f;
    for (const Line& line : lines) {
        const float shift = alignment == TextAlignment::Left     ? 0.0f
                            : alignment == TextAlignment::Center ? -line.width * 0.5f
                                                                 : -line.width;
        for (const PlacedGlyph& pg : line.glyphs) {
            const Glyph& g = pg.glyph;
            if (!g.visible) continue;
            const float x0 = shift + pg.x + g.x0 * pg.size, x1 = shift + pg.x + g.x1 * pg.size;
            // Glyph boxes hang from the line top; centre the smaller runs' glyphs on the
            // line's baseline by letting them hang from a lower top.
            const float lineTop = top - (line.height - pg.size * lineHeight_);
            const float y0 = lineTop - g.y0 * pg.size, y1 = lineTop - g.y1 * pg.size;
            const auto base = std::uint32_t(mesh->vertices.size());
            mesh->vertices.insert(mesh->vertices.end(),
                                  {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
            mesh->uv.insert(mesh->uv.end(),
                            {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}});
            mesh->colors.insert(mesh->colors.end(), 4, pg.color);
            mesh->normals.insert(mesh->normals.end(), 4, Vector3::back);
            mesh->indices.insert(mesh->indices.end(),
                                 {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        top -= line.height;
    }
    mesh->MarkChanged();
    return mesh;
}

} // namespace engine

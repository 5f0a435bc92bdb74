/*
 * Measures text by reading glyph advances and line metrics from TrueType files, and hands out one
 * font per face, loaded when first asked for. Advance tries the ASCII table, then a cache, then
 * the font file's data, and stores what it measured. Until a load succeeds, a font answers with
 * fixed metrics, so callers need no separate path for a missing file.
 */
#include "engine/render/Font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_truetype.h>

#include "engine/core/Debug.h"

namespace engine {

struct Font::Impl {
    // The font info keeps pointers into these bytes, so they must live as long as `info` and must
    // not be resized after stbtt_InitFont.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0; // font units to em
};

Font::Font() {
    ascii_.fill(0.6f);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

// Works on a local Impl and touches the members only after the font has been accepted, so a failed
// load keeps the previous metrics.
bool Font::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return false;
    // Scales by the em, not by the ascent-to-descent height: in a font of 2048 units per em, an
    // advance of 1024 becomes 0.5.
    impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * impl->scale;
    descent_ = float(descent) * impl->scale;
    lineGap_ = float(gap) * impl->scale;
    // Must precede the loop below, since Advance measures through impl_. The cache is cleared as
    // well, because it may hold the previous font's advances.
    impl_ = std::move(impl);
    advances_.clear();
    for (char32_t c = 0; c < 128; ++c) {
        // Zeroing the entry makes Advance skip its table shortcut and measure the new font;
        // otherwise it would return the old positive value.
        ascii_[c] = 0;
        ascii_[c] = Advance(c);
    }
    return true;
}

// Glyph index 0 is the font's "missing" glyph, so it counts as absent.
bool Font::HasGlyph(char32_t codepoint) const {
    return impl_ && stbtt_FindGlyphIndex(&impl_->info, int(codepoint)) != 0;
}

// Writes to the cache despite being const, so calls on one font must not overlap across threads.
float Font::Advance(char32_t codepoint) const {
    if (codepoint < 128 && (ascii_[codepoint] > 0 || !impl_)) return ascii_[codepoint];
    if (!impl_) return 0.6f;
    if (const auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
    // A missing glyph is drawn as '?' by the drawing side, so it advances like one.
    const int glyph = stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
    int advance = 0, bearing = 0;
    if (glyph != 0 || codepoint == '?')
        stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    else
        stbtt_GetCodepointHMetrics(&impl_->info, '?', &advance, &bearing);
    const float em = float(advance) * impl_->scale;
    advances_.emplace(codepoint, em);
    return em;
}

std::string DefaultFontPath() {
    // A variable that is set but empty counts as unset.
    if (const char* custom = std::getenv("MARLOWICK_FONT"); custom && *custom) return custom;
    return FontLibrary::DefaultPath(FontFace::Sans);
}

FontLibrary::FontLibrary() {
    for (int i = 0; i < FontFaceCount; ++i) paths_[i] = DefaultPath(FontFace(i));
    paths_[int(FontFace::Sans)] = DefaultFontPath();
}

const char* FontLibrary::DefaultPath(FontFace face) {
    return face == FontFace::Mono ? "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Drops the loaded font so that the next Get reads the new path. References obtained earlier from
// Get for this face become invalid.
void FontLibrary::SetPath(FontFace face, std::string path) {
    paths_[int(face)] = std::move(path);
    fonts_[int(face)].reset();
}

// A font that failed to load is kept too, so the file is not tried again, nor the warning
// repeated, until SetPath resets the face.
const Font& FontLibrary::Get(FontFace face) const {
    auto& font = fonts_[int(face)];
    if (!font) {
        font = std::make_unique<Font>();
        if (!font->Load(paths_[int(face)]))
            Debug::LogWarningFormat("font {} cannot be read; text uses fixed advances",
                                    paths_[int(face)]);
    }
    return *font;
}

} // namespace engine

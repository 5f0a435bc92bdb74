// engine/render/Font.h
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// $MARLOWICK_FONT when set, else DejaVu Sans where Debian's fonts-dejavu-core puts it.
std::string DefaultFontPath();

enum class FontFace : std::uint8_t { Sans, Mono };
inline constexpr int FontFaceCount = 2;

// Horizontal metrics of one TrueType font, in em units (multiply by the em size in pixels),
// read with stb_truetype, so text is laid out the same with and without a window. Without
// the file every glyph advances 0.6 em, enough for tests and a headless run to place text.
// No kerning: the drawing (Dear ImGui) does not kern either.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Load(const std::string& path); // false (keeping the fixed metrics) when unreadable
    bool IsLoaded() const { return impl_ != nullptr; }

    float Advance(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const;
    float ascent() const { return ascent_; }   // above the baseline, positive
    float descent() const { return descent_; } // below the baseline, negative
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Dear ImGui sizes a font by ascent minus descent; this is that height for one em.
    float pixelHeightPerEm() const { return ascent_ - descent_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float ascent_ = 0.93f;
    float descent_ = -0.24f;
    float lineGap_ = 0.0f;
    std::array<float, 128> ascii_{};
    mutable std::unordered_map<char32_t, float> advances_;
};

// The faces the widgets use, loaded on first use: the default font (the world labels' too)
// and DejaVu Sans Mono from fonts-dejavu-core, unless a path is set before first use.
class FontLibrary {
public:
    FontLibrary();
    static const char* DefaultPath(FontFace face);

    void SetPath(FontFace face, std::string path);
    const std::string& Path(FontFace face) const { return paths_[int(face)]; }
    const Font& Get(FontFace face) const;

private:
    std::array<std::string, FontFaceCount> paths_;
    mutable std::array<std::unique_ptr<Font>, FontFaceCount> fonts_;
};

} // namespace engine

// engine/ui/Label.h
#pragma once

#include <string>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Text in the widget's rectangle, with rich-text tags (see ParseRichTextRuns) unless richText is
// off. fontSize is the em size in canvas units; a line is about 1.16 em tall with DejaVu Sans.
// With autoSize the size shrinks from fontSizeMax (down to fontSizeMin) until the text fits.
// Text overflows the rectangle rather than being cut. Layouts are cached and redone only
// when the text, the size or the rectangle change. Everything it shows changes through the
// setters, so the layout and the drawing hear of it (see LayoutTracker.h).
class Label final : public Graphic {
public:
    const std::string& text() const { return text_; }
    float fontSize() const { return fontSize_; }
    FontFace font() const { return font_; }
    TextAlign alignment() const { return alignment_; }
    TextVerticalAlign verticalAlignment() const { return verticalAlignment_; }
    bool wordWrap() const { return wordWrap_; }
    bool richText() const { return richText_; }
    bool autoSize() const { return autoSize_; }
    float fontSizeMin() const { return fontSizeMin_; }
    float fontSizeMax() const { return fontSizeMax_; }
    float lineSpacing() const { return lineSpacing_; }
    // What <sprite=N> shows; <sprite name=x> finds x by file name.
    const std::vector<Sprite>& sprites() const { return sprites_; }

    void SetText(std::string value);
    void SetFontSize(float value);
    void SetFont(FontFace value);
    void SetAlignment(TextAlign value);
    void SetVerticalAlignment(TextVerticalAlign value);
    void SetWordWrap(bool value);
    void SetRichText(bool value);
    void SetAutoSize(bool value);
    void SetFontSizeRange(float min, float max);
    void SetLineSpacing(float value);
    void SetSprites(std::vector<Sprite> value);

    // The layout for the current rectangle (text space: y down from the rectangle's top).
    const TextLayoutResult& GetLayout() const;
    float renderedFontSize() const;
    float preferredWidth() const;
    float preferredHeight() const; // at the current width
    std::vector<RichTextRun> Runs(float size) const;

    void Populate(const UiDrawContext& context) const override;
    bool PreferredSize(int axis, float width, float& size) const override;

    void Reflect(FieldVisitor& v) override;

private:
    template <class T>
    void StoreSizing(T& field, const T& value);

    std::string text_;
    float fontSize_ = 36.0f;
    FontFace font_ = FontFace::Sans;
    TextAlign alignment_ = TextAlign::Left;
    TextVerticalAlign verticalAlignment_ = TextVerticalAlign::Top;
    bool wordWrap_ = true;
    bool richText_ = true;
    bool autoSize_ = false;
    float fontSizeMin_ = 18.0f;
    float fontSizeMax_ = 72.0f;
    float lineSpacing_ = 1.0f;
    std::vector<Sprite> sprites_;

    struct CacheKey {
        std::string text;
        float size = -1, width = -1, height = -1, lineSpacing = 1, min = 0, max = 0;
        FontFace font = FontFace::Sans;
        TextAlign align = TextAlign::Left;
        TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
        bool wordWrap = true, richText = true, autoSize = false;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey KeyFor(float width, float height) const;
    const TextLayoutResult& LayoutFor(float width, float height) const;
    TextLayoutResult Compute(float size, float width, float height) const;
    const FontLibrary& Fonts() const;
    float PreferredHeightAt(float width) const;

    mutable CacheKey key_;
    mutable TextLayoutResult layout_;
    mutable float renderedSize_ = 0;
    mutable CacheKey preferredKey_;
    mutable CacheKey heightKey_;
    mutable Vector2 preferred_;
};

} // namespace engine

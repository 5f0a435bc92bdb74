/*
 * Lays out text and draws its glyphs, inline sprites and underlines. Runs parses the text, Compute
 * lays it out at a given size, and LayoutFor picks the size and caches the result that GetLayout
 * and Populate use. Preferred width and height are measured separately, each behind its own key,
 * so measuring does not disturb the drawn layout. Most setters go through StoreSizing, which
 * reports a redraw and then a layout change, but only if the value differs. The caches are mutable
 * and filled from const methods.
 */
#include "engine/ui/Label.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
constexpr float unbounded = std::numeric_limits<float>::infinity();
}

const FontLibrary& Label::Fonts() const {
    return UiSystem::Of(gameObject().world()).resources().fonts;
}

std::vector<RichTextRun> Label::Runs(float size) const {
    // White is only a base here. Uncoloured text gets its colour in Populate, so a colour change
    // needs no new layout.
    const RichTextStyle style{Color::white, size, alignment_};
    std::vector<RichTextRun> runs =
        richText_ ? ParseRichTextRuns(text_, style) : PlainTextRuns(text_, style);
    for (RichTextRun& run : runs) {
        if (run.kind != RichTextRun::Kind::Sprite || run.spriteName.empty()) continue;
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            const std::string& path = sprites_[i].texture;
            // A name matches either the full texture path or the file name without folder and
            // extension, so "icons/coin.png" answers to "coin". There is no early exit: if several
            // sprites match, the last one wins.
            if (path == run.spriteName || std::filesystem::path(path).stem() == run.spriteName)
                run.spriteIndex = int(i);
        }
    }
    return runs;
}

void Label::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    NoteLayoutChange(gameObject(), LayoutTracker::Change::Content);
    NoteDrawn();
}

void Label::SetFontSize(float value) {
    StoreSizing(fontSize_, value);
}

void Label::SetFont(FontFace value) {
    StoreSizing(font_, value);
}

void Label::SetAlignment(TextAlign value) {
    StoreSizing(alignment_, value);
}

void Label::SetVerticalAlignment(TextVerticalAlign value) {
    StoreSizing(verticalAlignment_, value);
}

void Label::SetWordWrap(bool value) {
    StoreSizing(wordWrap_, value);
}

void Label::SetRichText(bool value) {
    StoreSizing(richText_, value);
}

void Label::SetAutoSize(bool value) {
    StoreSizing(autoSize_, value);
}

// Either order of the two values works, since LayoutFor sorts them before searching.
void Label::SetFontSizeRange(float min, float max) {
    StoreSizing(fontSizeMin_, min);
    StoreSizing(fontSizeMax_, max);
}

void Label::SetLineSpacing(float value) {
    StoreSizing(lineSpacing_, value);
}

// No comparison is made, so even an equal list reports a change.
void Label::SetSprites(std::vector<Sprite> value) {
    sprites_ = std::move(value);
    NoteLayoutChange(gameObject(), LayoutTracker::Change::Content);
    NoteDrawn();
}

// Store already reports the redraw; its result tells whether the layout must hear too.
template <class T>
void Label::StoreSizing(T& field, const T& value) {
    if (Store(field, value)) NoteLayoutChange(gameObject(), LayoutTracker::Change::Content);
}

Label::CacheKey Label::KeyFor(float width, float height) const {
    CacheKey k;
    k.text = text_;
    k.size = fontSize_;
    k.width = width;
    k.height = height;
    k.lineSpacing = lineSpacing_;
    k.min = fontSizeMin_;
    k.max = fontSizeMax_;
    k.font = font_;
    k.align = alignment_;
    k.verticalAlign = verticalAlignment_;
    k.wordWrap = wordWrap_;
    k.richText = richText_;
    k.autoSize = autoSize_;
    return k;
}

TextLayoutResult Label::Compute(float size, float width, float height) const {
    TextLayoutSettings settings;
    settings.width = width;
    settings.height = height;
    settings.wordWrap = wordWrap_;
    settings.verticalAlign = verticalAlignment_;
    settings.lineSpacing = lineSpacing_;
    return LayoutText(Runs(size), settings, Fonts().Get(font_));
}

// Returns a reference to the one cached layout, so a later call with another key overwrites what
// an earlier caller still refers to.
const TextLayoutResult& Label::LayoutFor(float width, float height) const {
    CacheKey key = KeyFor(width, height);
    if (key == key_) return layout_;
    float size = fontSize_;
    // Auto sizing needs a finite box to fit into; an unbounded one uses fontSize_ as it is.
    if (autoSize_ && std::isfinite(width) && std::isfinite(height)) {
        // The largest size that fits, to half a unit.
        const auto fits = [&](float s) {
            const TextLayoutResult r = Compute(s, width, height);
            // With word wrap only the height is tested, as the width is handled by breaking lines.
            // The 0.01 absorbs rounding.
            return r.size.y <= height + 0.01f && (wordWrap_ || r.size.x <= width + 0.01f);
        };
        float low = Mathf::Min(fontSizeMin_, fontSizeMax_),
              high = Mathf::Max(fontSizeMin_, fontSizeMax_);
        if (fits(high)) {
            size = high;
        } else {
            // Halves the range while keeping high as a size that failed. From 18..72 the gap of 54
            // drops to about 0.42 after seven steps. The lower bound itself is not tested, so text
            // too big even at the minimum is laid out at the minimum and overflows.
            while (high - low > 0.5f) {
                const float mid = (low + high) * 0.5f;
                (fits(mid) ? low : high) = mid;
            }
            size = low;
        }
    }
    layout_ = Compute(size, width, height);
    renderedSize_ = size;
    key_ = std::move(key);
    return layout_;
}

const TextLayoutResult& Label::GetLayout() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return LayoutFor(unbounded, unbounded);
    const Vector2 size = rt->size();
    return LayoutFor(size.x, size.y);
}

float Label::renderedFontSize() const {
    // Called for its side effect: it brings renderedSize_ up to date for the current rectangle.
    GetLayout();
    return renderedSize_;
}

// Measured without bounds, so word wrap has no width to break at, and at fontSize_ even when auto
// sizing is on.
float Label::preferredWidth() const {
    CacheKey key = KeyFor(unbounded, unbounded);
    if (!(key == preferredKey_)) {
        preferred_.x = Compute(fontSize_, unbounded, unbounded).size.x;
        preferredKey_ = std::move(key);
    }
    return preferred_.x;
}

float Label::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    return PreferredHeightAt(rt ? rt->size().x : unbounded);
}

// Shares preferred_ with preferredWidth but owns only y, guarded by heightKey_; asking for one
// never invalidates the other.
float Label::PreferredHeightAt(float width) const {
    CacheKey key = KeyFor(width, unbounded);
    if (!(key == heightKey_)) {
        preferred_.y = Compute(fontSize_, width, unbounded).size.y;
        heightKey_ = std::move(key);
    }
    return preferred_.y;
}

bool Label::PreferredSize(int axis, float width, float& size) const {
    // A width of 0 or less is taken as not known yet, and the height is then measured without a
    // width limit.
    size = axis == 0 ? preferredWidth() : PreferredHeightAt(width > 0 ? width : unbounded);
    return true;
}

void Label::Populate(const UiDrawContext& context) const {
    const Rect& r = context.space.rect;
    const TextLayoutResult& layout = LayoutFor(r.width, r.height);
    if (layout.glyphs.empty()) return;
    const Color own = DrawColor(context);
    const float scale = context.space.scale.y;
    // Text space is y down from the top-left corner.
    const auto toScreen = [&](float x, float y) {
        return context.space.ToScreen({r.xMin() + x, r.yMax() - y});
    };
    const auto colorOf = [&](bool colored, const Color& tag) {
        if (!colored) return own;
        // A tag's colour replaces the label's own but still takes the state tint. The lower of the
        // two alphas counts, so an opaque tag in a label at alpha 0.5 fades to 0.5 before tint and
        // context alpha apply.
        Color c = tag * stateTint();
        c.a = Mathf::Min(tag.a, alpha()) * stateTint().a * context.alpha;
        return c;
    };
    for (const LaidGlyph& g : layout.glyphs) {
        const Color c = colorOf(g.colored, g.color);
        if (g.sprite >= 0) {
            // A tag may name an index beyond the list; such a sprite is skipped.
            if (std::size_t(g.sprite) >= sprites_.size()) continue;
            const ResolvedSprite s = context.resources.Resolve(sprites_[std::size_t(g.sprite)]);
            // The box runs from 0.15 of the size below the pen to 0.85 above it: 6 and 34 units at
            // size 40. Text y points down, so the larger y gives the lower screen corner.
            const Vector2 low = toScreen(g.pen.x, g.pen.y + g.size * 0.15f);
            const Vector2 high = toScreen(g.pen.x + g.advance, g.pen.y - g.size * 0.85f);
            // Inline sprites keep their own colours; only the alpha follows the text.
            Color tint = Color::white;
            tint.a = c.a;
            context.list.AddRect(Rect::MinMaxRect(low.x, low.y, high.x, high.y), tint, s.texture,
                                 s.uvMin, s.uvMax);
            continue;
        }
        if (g.codepoint == ' ' || g.codepoint == '\t') continue;
        // Positions are scaled by ToScreen, but the size is a plain number and must be scaled
        // here.
        context.list.AddGlyph(g.codepoint, font_, toScreen(g.pen.x + g.glyphOffset, g.pen.y),
                              g.size * scale, c);
    }
    for (const LaidUnderline& u : layout.underlines) {
        const Vector2 a = toScreen(u.x0, u.y - u.thickness * 0.5f);
        const Vector2 b = toScreen(u.x1, u.y + u.thickness * 0.5f);
        // Flipping y swaps which corner is lower, so the corners are sorted before the rectangle
        // is built.
        context.list.AddRect(Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y),
                                              Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)),
                             colorOf(u.colored, u.color));
    }
}

void Label::Reflect(FieldVisitor& v) {
    // Fields are written directly, without the setters. A new text or font size no longer equals
    // the cached key, so the next layout call redoes the work.
    Graphic::Reflect(v);
    v("text", text_);
    v("fontSize", fontSize_);
    v("font", font_);
    v("alignment", alignment_);
    v("verticalAlignment", verticalAlignment_);
    v("wordWrap", wordWrap_);
    v("richText", richText_);
    v("autoSize", autoSize_);
    v("fontSizeMin", fontSizeMin_);
    v("fontSizeMax", fontSizeMax_);
    v("lineSpacing", lineSpacing_);
    v("sprites", sprites_);
}

} // namespace engine

#include "engine/render/RichText.h"

#include <charconv>

namespace engine {

namespace {

bool ParseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), out);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

bool ParseSize(std::string_view value, float current, float base, float& out) {
    value = Unquote(value);
    if (value.empty()) return false;
    float n = 0;
    if (value.back() == '%') {
        if (!ParseNumber(value.substr(0, value.size() - 1), n)) return false;
        out = base * n / 100.0f;
        return true;
    }
    if (value.front() == '+' || value.front() == '-') {
        if (!ParseNumber(value.substr(1), n)) return false;
        out = current + (value.front() == '+' ? n : -n);
        return true;
    }
    if (!ParseNumber(value, n)) return false;
    out = n;
    return true;
}

// The parser's state; each opening tag pushes what it replaces.
struct Style {
    std::vector<Color> colors;
    std::vector<float> sizes;
};

// Applies one tag (the text between '<' and '>'); false when it is not a tag we know.
bool ApplyTag(std::string_view tag, Style& style, float baseSize) {
    for (std::string_view plain : {"b", "i", "u", "/b", "/i", "/u"})
        if (tag == plain) return true;
    if (tag == "/color") {
        if (style.colors.size() > 1) style.colors.pop_back();
        return true;
    }
    if (tag == "/size") {
        if (style.sizes.size() > 1) style.sizes.pop_back();
        return true;
    }
    const auto eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
    if (name == "color") {
        Color c;
        if (!ColorUtility::TryParseHtmlString(Unquote(value), c)) return false;
        style.colors.push_back(c);
        return true;
    }
    if (name == "size") {
        float s = 0;
        if (!ParseSize(value, style.sizes.back(), baseSize, s)) return false;
        style.sizes.push_back(s);
        return true;
    }
    return false;
}

template <class Emit>
void Walk(std::string_view text, Style& style, float baseSize, Emit&& emit) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos &&
                ApplyTag(text.substr(i + 1, close - i - 1), style, baseSize)) {
                i = close + 1;
                continue;
            }
        }
        const auto next = text.find('<', i + 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        emit(text.substr(i, end - i));
        i = end;
    }
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const Color& color, float size) {
    Style style{{color}, {size}};
    std::vector<TextRun> runs;
    Walk(text, style, size, [&](std::string_view piece) {
        const Color c = style.colors.back();
        const float s = style.sizes.back();
        if (!runs.empty() && runs.back().color == c && runs.back().size == s)
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), c, s});
    });
    return runs;
}

std::string StripRichText(std::string_view text) {
    Style style{{Color::white}, {1.0f}};
    std::string out;
    Walk(text, style, 1.0f, [&](std::string_view piece) { out += piece; });
    return out;
}

} // namespace engine

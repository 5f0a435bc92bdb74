/*
 * Turns tagged text into a flat list of runs, each carrying its complete style. ParseRichTextRuns
 * finds the bracket pairs and feeds a Parser, which keeps a separate stack for colour, size,
 * spacing and alignment and a counter for underline. Opening tags push and closing tags pop, so
 * tags of different kinds may close in any order. Text joins the last run while the style is
 * unchanged, and a tag that is not understood stays in the text as written.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte characters pass
// through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays. Blanks inside the quotes
// are kept.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// The whole string must be a number: "12x" fails, though `out` may already hold 12 by then.
// from_chars also refuses a leading plus sign or blank.
bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

struct NamedColor {
    const char* name;
    Color color;
};

// The label engine's own colour names; they are brighter than the HTML ones of the same name
// (green is full green, not #008000), which is what the game's messages were written for.
constexpr NamedColor namedColors[] = {
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", Color::yellow},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 128 / 255.0f, 0, 1}},
    {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
};

class Parser {
public:
    explicit Parser(const RichTextStyle& base) : base_(base) {}

    void Text(std::string_view s) {
        for (char c : s) {
            // Dropping the carriage return makes "\r\n" a single break.
            if (c == '\r') continue;
            if (c == '\n') {
                Break();
                continue;
            }
            // Looked up again for each character, because a line break in between ends the run.
            RichTextRun& run = TextRun();
            run.text.push_back(c);
        }
    }

    void Break() {
        // The break carries the style in effect, so even an empty line has a size and an
        // alignment.
        RichTextRun run = Styled(RichTextRun::Kind::LineBreak);
        runs_.push_back(std::move(run));
    }

    // Applies a tag's content (between the brackets); false when it is no tag of ours.
    bool Tag(std::string_view content) {
        // "a < b" is a comparison, not a tag: a tag name follows the bracket directly.
        if (content.empty() || content.front() == ' ' || content.front() == '\t') return false;
        // The check above ensures a first character that is not blank, so trimming cannot leave
        // the content empty and front() is valid.
        content = Trim(content);
        if (content.front() == '/') return Close(Lower(Trim(content.substr(1))));
        // Short form of the colour tag, such as <#ff0000>.
        if (content.front() == '#') return PushColor(content);

        // The first '=' or space ends the name. In color="red" the split is at 5 and the value is
        // red; in sprite name="coin" it is at 6, a space, so the rest becomes attributes.
        const std::size_t split = content.find_first_of("= ");
        const std::string name = Lower(content.substr(0, split));
        const bool hasValue = split != std::string_view::npos && content[split] == '=';
        const std::string_view value =
            hasValue ? Unquote(content.substr(split + 1)) : std::string_view();
        const std::string_view attributes = split != std::string_view::npos && !hasValue
                                                ? Trim(content.substr(split))
                                                : std::string_view();

        // A missing or malformed value returns false, which makes the caller print the tag as
        // text.
        if (name == "color") return hasValue && PushColor(value);
        if (name == "size") return hasValue && PushSize(value);
        if (name == "mspace") return hasValue && PushMonoSpace(value);
        if (name == "align") return hasValue && PushAlign(Lower(value));
        if (name == "sprite") return PushSprite(hasValue ? value : std::string_view(), attributes);
        // The remaining tags take neither value nor attributes, so <b=1> is not a tag.
        if (split != std::string_view::npos) return false;
        if (name == "u") {
            // A counter instead of a flag, so that nested underlines end with the outermost
            // closing tag.
            ++underline_;
            return true;
        }
        if (name == "br") {
            Break();
            return true;
        }
        // Bold and italic tags are removed from the text but leave no mark on the runs.
        return name == "b" || name == "i";
    }

    std::vector<RichTextRun> Take() { return std::move(runs_); }

private:
    template <class T>
    static void Pop(std::vector<T>& stack) {
        // A closing tag with nothing open is still consumed and changes nothing.
        if (!stack.empty()) stack.pop_back();
    }

    bool Close(const std::string& name) {
        if (name == "color")
            Pop(colors_);
        else if (name == "size")
            Pop(sizes_);
        else if (name == "mspace")
            Pop(monoSpaces_);
        else if (name == "align")
            Pop(aligns_);
        else if (name == "u")
            underline_ = std::max(0, underline_ - 1);
        else if (name != "b" && name != "i")
            return false;
        return true;
    }

    bool PushColor(std::string_view value) {
        Color c;
        if (!ParseRichTextColor(value, c)) return false;
        colors_.push_back(c);
        return true;
    }

    // Percent, em and signed sizes are relative to the base size, not the enclosing tag, so nested
    // tags do not compound. With a base of 20, "50%" gives 10, "1.5em" 30, "+4" 24, "-4" 16 and
    // "4px" 4. The signed form is tried before the plain number, which would read "-4" as an
    // absolute size and clamp it to 0.
    bool PushSize(std::string_view value) {
        value = Trim(value);
        float v = 0;
        float size = 0;
        if (EndsWith(value, "%") && ParseFloat(value.substr(0, value.size() - 1), v))
            size = base_.size * v / 100.0f;
        else if (EndsWith(value, "em") && ParseFloat(value.substr(0, value.size() - 2), v))
            size = base_.size * v;
        else if (EndsWith(value, "px") && ParseFloat(value.substr(0, value.size() - 2), v))
            size = v;
        else if (!value.empty() && (value.front() == '+' || value.front() == '-') &&
                 ParseFloat(value.substr(1), v))
            size = base_.size + (value.front() == '+' ? v : -v);
        else if (ParseFloat(value, v))
            size = v;
        else
            return false;
        sizes_.push_back(std::max(size, 0.0f));
        return true;
    }

    // Here em refers to the size in effect when the tag is read: at size 20, "0.6em" is stored as
    // 12, and a later size tag does not change it.
    bool PushMonoSpace(std::string_view value) {
        value = Trim(value);
        float v = 0;
        if (EndsWith(value, "em") && ParseFloat(value.substr(0, value.size() - 2), v))
            v *= CurrentSize();
        else if (EndsWith(value, "px") && ParseFloat(value.substr(0, value.size() - 2), v))
            ;
        else if (!ParseFloat(value, v))
            return false;
        // Zero is also what Styled reports when no spacing tag is open, so a value clamped to zero
        // has the same effect as none.
        monoSpaces_.push_back(std::max(v, 0.0f));
        return true;
    }

    bool PushAlign(const std::string& value) {
        if (value == "left")
            aligns_.push_back(TextAlign::Left);
        else if (value == "center")
            aligns_.push_back(TextAlign::Center);
        else if (value == "right")
            aligns_.push_back(TextAlign::Right);
        else
            return false;
        return true;
    }

    // Accepts <sprite=3>, <sprite index=3> and <sprite name="coin">. Everything after the first
    // '=' of the attributes is the value, so only one attribute fits. A fractional index is cut
    // down: 2.7 becomes 2. The run is stored only once the tag has proved valid.
    bool PushSprite(std::string_view value, std::string_view attributes) {
        RichTextRun run = Styled(RichTextRun::Kind::Sprite);
        float index = 0;
        if (!value.empty()) {
            if (!ParseFloat(value, index) || index < 0) return false;
            run.spriteIndex = int(index);
        } else {
            const std::size_t eq = attributes.find('=');
            if (eq == std::string_view::npos) return false;
            const std::string key = Lower(Trim(attributes.substr(0, eq)));
            const std::string_view v = Unquote(attributes.substr(eq + 1));
            if (key == "index" && ParseFloat(v, index) && index >= 0)
                run.spriteIndex = int(index);
            else if (key == "name" && !v.empty())
                run.spriteName = std::string(v);
            else
                return false;
        }
        runs_.push_back(std::move(run));
        return true;
    }

    float CurrentSize() const { return sizes_.empty() ? base_.size : sizes_.back(); }

    RichTextRun Styled(RichTextRun::Kind kind) const {
        RichTextRun run;
        run.kind = kind;
        run.color = colors_.empty() ? base_.color : colors_.back();
        // Tells a colour set by a tag from the base colour, even when the two are equal.
        run.colored = !colors_.empty();
        run.size = CurrentSize();
        run.monoSpace = monoSpaces_.empty() ? 0.0f : monoSpaces_.back();
        run.underline = underline_ > 0;
        run.align = aligns_.empty() ? base_.align : aligns_.back();
        return run;
    }

    // The text run to append to: the last one if it has the style in effect.
    RichTextRun& TextRun() {
        // Builds the wanted style first and compares every style field, so a tag pair around
        // nothing does not split the text. The reference returned is valid only until the next run
        // is added.
        RichTextRun style = Styled(RichTextRun::Kind::Text);
        if (!runs_.empty()) {
            const RichTextRun& last = runs_.back();
            if (last.kind == RichTextRun::Kind::Text && last.color == style.color &&
                last.colored == style.colored && last.size == style.size &&
                last.monoSpace == style.monoSpace && last.underline == style.underline &&
                last.align == style.align)
                return runs_.back();
        }
        runs_.push_back(std::move(style));
        return runs_.back();
    }

    // Held by reference: the base style must outlive the parser.
    const RichTextStyle& base_;
    std::vector<RichTextRun> runs_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<float> monoSpaces_;
    std::vector<TextAlign> aligns_;
    int underline_ = 0;
};

} // namespace

bool ParseRichTextColor(std::string_view value, Color& color) {
    value = Unquote(value);
    if (value.empty()) return false;
    // Names in the table win; an unknown name falls through to the HTML parser below.
    if (value.front() != '#') {
        const std::string name = Lower(value);
        for (const NamedColor& n : namedColors)
            if (name == n.name) {
                color = n.color;
                return true;
            }
    }
    return ColorUtility::TryParseHtmlString(value, color);
}

std::vector<RichTextRun> ParseRichTextRuns(std::string_view text, const RichTextStyle& base) {
    Parser parser(base);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            parser.Text(text.substr(i));
            break;
        }
        parser.Text(text.substr(i, open - i));
        const std::size_t close = text.find('>', open + 1);
        // Another '<' before the '>' means this bracket opens no tag. In "1 < 2 <u>" the one at 2
        // meets the one at 6 before the '>' at 8, so it becomes text and scanning resumes at 3.
        // Quotes are not considered: a '>' inside them ends the tag.
        const std::size_t nextOpen = text.find('<', open + 1);
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close) ||
            !parser.Tag(text.substr(open + 1, close - open - 1))) {
            parser.Text("<"); // not a tag: the bracket is text and scanning goes on after it
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return parser.Take();
}

// Tags stay in the text as written, but line breaks are split off just as in rich text.
std::vector<RichTextRun> PlainTextRuns(std::string_view text, const RichTextStyle& base) {
    Parser parser(base);
    parser.Text(text);
    return parser.Take();
}

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    // The default style will do, as only kind and text are read. Sprites leave nothing in the
    // result.
    for (const RichTextRun& run : ParseRichTextRuns(text, RichTextStyle{}))
        if (run.kind == RichTextRun::Kind::Text)
            out += run.text;
        else if (run.kind == RichTextRun::Kind::LineBreak)
            out += '\n';
    return out;
}

} // namespace engine

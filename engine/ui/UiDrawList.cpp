/*
 * Records UI drawing as an ordered list of commands beside one shared vertex array. Rectangles,
 * quads and convex polygons are all broken down to AddTriangle, while glyphs and clip changes are
 * commands without vertices. Command order is draw order, so merging happens only between
 * neighbouring triangle commands.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    vertices_.clear();
    commands_.clear();
}

void UiDrawList::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                             const std::shared_ptr<const Texture>& texture) {
    // Consecutive triangles of one texture share a command, so the bridge batches them.
    if (commands_.empty() || commands_.back().kind != UiDrawCommand::Kind::Triangles ||
        commands_.back().texture != texture) {
        UiDrawCommand cmd;
        cmd.kind = UiDrawCommand::Kind::Triangles;
        cmd.texture = texture;
        // The command covers a contiguous run starting at the current end of the array, so this
        // must be read before the vertices are pushed.
        cmd.first = std::uint32_t(vertices_.size());
        commands_.push_back(cmd);
    }
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    commands_.back().count += 3;
}

// Corners must run around the outline, since the quad is split along the diagonal from corner 0 to
// corner 2. A fully transparent colour adds nothing.
void UiDrawList::AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                         const std::shared_ptr<const Texture>& texture) {
    if (color.a <= 0) return;
    const UiVertex v[4] = {{corners[0], uvs[0], color},
                           {corners[1], uvs[1], color},
                           {corners[2], uvs[2], color},
                           {corners[3], uvs[3], color}};
    AddTriangle(v[0], v[1], v[2], texture);
    AddTriangle(v[0], v[2], v[3], texture);
}

void UiDrawList::AddRect(const Rect& r, const Color& color,
                         const std::shared_ptr<const Texture>& texture, Vector2 uvMin,
                         Vector2 uvMax) {
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    const Vector2 uvs[4] = {
        {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    AddQuad(corners, uvs, color, texture);
}

// Fans out from vertex 0: five vertices give three triangles, fewer than three give none. A
// concave outline would be filled wrongly.
void UiDrawList::AddConvex(const std::vector<UiVertex>& polygon,
                           const std::shared_ptr<const Texture>& texture) {
    for (std::size_t i = 2; i < polygon.size(); ++i)
        AddTriangle(polygon[0], polygon[i - 1], polygon[i], texture);
}

void UiDrawList::AddGlyph(char32_t codepoint, FontFace face, Vector2 pen, float emSize,
                          const Color& color) {
    if (color.a <= 0) return;
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Glyph;
    cmd.codepoint = codepoint;
    cmd.face = face;
    cmd.pen = pen;
    cmd.emSize = emSize;
    cmd.color = color;
    commands_.push_back(cmd);
}

// Also ends the current batch: triangles added next start a new command even with the same
// texture, so they stay inside this clip.
void UiDrawList::PushClip(const Rect& screen) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::PushClip;
    cmd.clip = screen;
    commands_.push_back(cmd);
}

void UiDrawList::PopClip() {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::PopClip;
    commands_.push_back(cmd);
}

void UiDrawList::Append(const UiDrawList& other) {
    // Must be taken before the insert, while the size still marks where the other list's vertices
    // will begin.
    const auto offset = std::uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (UiDrawCommand cmd : other.commands_) {
        if (cmd.kind != UiDrawCommand::Kind::Triangles) {
            commands_.push_back(std::move(cmd));
            continue;
        }
        // Rebases the run onto this array. With 6 vertices here, a command of first 0 and count 3
        // becomes first 6; if the last command covers 0 to 6 with the same texture, it simply
        // grows to count 9.
        cmd.first += offset;
        // As AddTriangle batches: triangles of one texture right after each other share one.
        if (!commands_.empty() && commands_.back().kind == UiDrawCommand::Kind::Triangles &&
            commands_.back().texture == cmd.texture &&
            commands_.back().first + commands_.back().count == cmd.first) {
            commands_.back().count += cmd.count;
            continue;
        }
        commands_.push_back(std::move(cmd));
    }
}

} // namespace engine

// tests/support/DrawListMatch.h
// Compares widget draw lists exactly: the lists the widget layer keeps between frames must
// equal what a fresh build draws, to the last vertex.
#pragma once

#include <vector>

#include "engine/ui/UiDrawList.h"

namespace testsupport {

inline bool SameFloats(engine::Vector2 a, engine::Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

inline bool SameFloats(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline bool SameFloats(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline bool SameCommand(const engine::UiDrawCommand& a, const engine::UiDrawCommand& b) {
    return a.kind == b.kind && a.texture == b.texture && a.first == b.first && a.count == b.count &&
           a.codepoint == b.codepoint && a.face == b.face && SameFloats(a.pen, b.pen) &&
           a.emSize == b.emSize && SameFloats(a.color, b.color) && SameFloats(a.clip, b.clip);
}

inline bool SameDrawList(const engine::UiDrawList& a, const engine::UiDrawList& b) {
    const auto& va = a.Vertices();
    const auto& vb = b.Vertices();
    if (va.size() != vb.size() || a.Commands().size() != b.Commands().size()) return false;
    for (std::size_t i = 0; i < va.size(); ++i)
        if (!SameFloats(va[i].position, vb[i].position) || !SameFloats(va[i].uv, vb[i].uv) ||
            !SameFloats(va[i].color, vb[i].color))
            return false;
    for (std::size_t i = 0; i < a.Commands().size(); ++i)
        if (!SameCommand(a.Commands()[i], b.Commands()[i])) return false;
    return true;
}

// The per-canvas lists as one, as a single build over every canvas makes it.
inline engine::UiDrawList Joined(const std::vector<const engine::UiDrawList*>& lists) {
    engine::UiDrawList joined;
    for (const engine::UiDrawList* list : lists) joined.Append(*list);
    return joined;
}

} // namespace testsupport

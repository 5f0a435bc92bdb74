// engine/render/TextAlign.h
#pragma once

#include "engine/core/Reflect.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// World labels name it in their files ("Center"); the widgets' files give its number.
template <>
struct FieldTraits<TextAlign> {
    static constexpr bool HasReferences = false;
    static void Read(TextAlign& f, const FieldValue& v, ReadContext&) {
        if (v.IsInteger())
            f = static_cast<TextAlign>(ReadNumber<int>(v));
        else if (v.Is("Left"))
            f = TextAlign::Left;
        else if (v.Is("Center"))
            f = TextAlign::Center;
        else if (v.Is("Right"))
            f = TextAlign::Right;
        else
            ThrowFieldError("expected \"Left\", \"Center\" or \"Right\"", v);
    }
    static void Copy(TextAlign& d, const TextAlign& s) { d = s; }
    static void Remap(TextAlign&, const RemapTable&) {}
};

} // namespace engine

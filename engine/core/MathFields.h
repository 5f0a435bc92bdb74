// engine/core/MathFields.h
// Field traits for the math types: vectors and colours are arrays in files, a rotation is
// Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], a colour may also be
// an HTML string ("#RRGGBB", "#RRGGBBAA" or a name).
#pragma once

#include "engine/core/Reflect.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace detail {

template <std::size_t N>
void ReadFloats(float (&out)[N], const FieldValue& v, std::size_t minimum = N) {
    if (!v.IsArray() || v.Size() < minimum || v.Size() > N)
        ThrowFieldError(N == minimum ? "expected an array of " + std::to_string(N) + " numbers"
                                     : "expected an array of numbers",
                        v);
    for (std::size_t i = 0; i < v.Size(); ++i) {
        out[i] = ReadNumber<float>(v[i]);
    }
}

template <class T>
struct PlainFieldTraits {
    static constexpr bool HasReferences = false;
    static void Copy(T& d, const T& s) { d = s; }
    static void Remap(T&, const RemapTable&) {}
};

} // namespace detail

template <>
struct FieldTraits<Vector2> : detail::PlainFieldTraits<Vector2> {
    static void Read(Vector2& f, const FieldValue& v, ReadContext&) {
        float a[2];
        detail::ReadFloats(a, v);
        f = {a[0], a[1]};
    }
};

template <>
struct FieldTraits<Vector3> : detail::PlainFieldTraits<Vector3> {
    static void Read(Vector3& f, const FieldValue& v, ReadContext&) {
        float a[3];
        detail::ReadFloats(a, v);
        f = {a[0], a[1], a[2]};
    }
};

template <>
struct FieldTraits<Vector4> : detail::PlainFieldTraits<Vector4> {
    static void Read(Vector4& f, const FieldValue& v, ReadContext&) {
        float a[4];
        detail::ReadFloats(a, v);
        f = {a[0], a[1], a[2], a[3]};
    }
};

template <>
struct FieldTraits<Quaternion> : detail::PlainFieldTraits<Quaternion> {
    static void Read(Quaternion& f, const FieldValue& v, ReadContext&) {
        float a[4] = {0, 0, 0, 1};
        detail::ReadFloats(a, v, 3);
        f = v.Size() == 3 ? Quaternion::Euler(a[0], a[1], a[2])
                          : Quaternion::Normalize(Quaternion(a[0], a[1], a[2], a[3]));
    }
};

template <>
struct FieldTraits<Color> : detail::PlainFieldTraits<Color> {
    static void Read(Color& f, const FieldValue& v, ReadContext&) {
        if (v.IsString()) {
            if (!ColorUtility::TryParseHtmlString(v.GetString(), f))
                ThrowFieldError("expected a colour", v);
            return;
        }
        float a[4] = {0, 0, 0, 1};
        detail::ReadFloats(a, v, 3);
        f = Color(a[0], a[1], a[2], a[3]);
    }
};

// A rect in files: [x, y, width, height].
template <>
struct FieldTraits<Rect> : detail::PlainFieldTraits<Rect> {
    static void Read(Rect& f, const FieldValue& v, ReadContext&) {
        float a[4];
        detail::ReadFloats(a, v);
        f = {a[0], a[1], a[2], a[3]};
    }
};

} // namespace engine

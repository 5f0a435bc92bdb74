// engine/render/Light.h
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point };

template <>
struct FieldTraits<LightType> {
    static constexpr bool HasReferences = false;
    static void Read(LightType& f, const FieldValue& v, ReadContext&) {
        if (v.Is("Directional"))
            f = LightType::Directional;
        else if (v.Is("Point"))
            f = LightType::Point;
        else
            ThrowFieldError("expected \"Directional\" or \"Point\"", v);
    }
    static void Copy(LightType& d, const LightType& s) { d = s; }
    static void Remap(LightType&, const RemapTable&) {}
};

// A light source. A directional light shines along its object's forward axis; the
// renderer lights objects with one directional light (RenderSettings::sun when it lights
// objects, else the first directional light that does) plus up to four point lights nearest
// the camera. Point lights fade to nothing at `range`.
//
// `cullingMask` is the layers it lights. At 0 it lights no object: a sun that only turns
// the sky. Any other mask lights every object, since lighting is shared by the whole frame.
class Light final : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    std::int32_t cullingMask = -1;

    bool LightsObjects() const { return cullingMask != 0; }

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine

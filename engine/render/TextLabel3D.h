// engine/render/TextLabel3D.h
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/FontAtlas.h"

namespace engine {

// Text standing in the world: price tags, the counter monitor, the store-name board. It
// lies in the object's x-y plane, read from the -z side (by a camera looking along +z),
// centred vertically on the object and aligned on it horizontally. Rich-text tags as in
// RichText.h. Ten points of fontSize make one world unit of em height.
class TextLabel3D final : public Behaviour {
public:
    static constexpr float PointsPerUnit = 10.0f;

    void Reflect(FieldVisitor& v) override;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    TextAlign alignment() const { return alignment_; }
    void SetAlignment(TextAlign a) { alignment_ = a; }
    int sortingOrder = 0;

    // The glyph quads for the current text, rebuilt only when something changed.
    const std::shared_ptr<const Mesh>& MeshFor(const FontAtlas& atlas);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    float fontSize_ = 2.0f;
    Color color_ = Color::white;
    TextAlign alignment_ = TextAlign::Center;

    std::shared_ptr<const Mesh> mesh_;
    const FontAtlas* meshAtlas_ = nullptr;
    std::string meshText_;
    float meshSize_ = 0;
    Color meshColor_;
    TextAlign meshAlignment_ = TextAlign::Center;
};

using WorldText = TextLabel3D;

} // namespace engine

// engine/render/SpriteRenderer.h
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite in the world, centred on the object and facing -z (towards a camera looking
// along +z), or turned to face the camera when `billboard` is set. Sprites draw after the
// opaque scene, lower sortingOrder first, then farther first.
class SpriteRenderer final : public Behaviour {
public:
    Sprite sprite;
    Color color = Color::white;
    int sortingOrder = 0;
    bool billboard = false;
    bool flipX = false;

    void Reflect(FieldVisitor& v) override;

    // The quad for the sprite's size and region on a texture of that size, cached until
    // either changes.
    const std::shared_ptr<const Mesh>& QuadFor(int textureWidth, int textureHeight);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> quad_;
    Rect quadRect_;
    int quadWidth_ = 0, quadHeight_ = 0;
    float quadPixelsPerUnit_ = 0;
    bool quadFlip_ = false;
};

} // namespace engine

// engine/render/Sprite.h
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture;

// A region of a texture shown as a picture, by a SpriteRenderer in the world or an
// image widget on screen. `rect` is in pixels from the bottom-left corner; an empty
// rect means the whole texture.
struct Sprite {
    std::string texture; // a path the texture library resolves
    Rect rect;
    float pixelsPerUnit = 100.0f;
    std::shared_ptr<const Texture> runtimeTexture; // set in code; wins over `texture`

    void Reflect(FieldVisitor& v);
};

} // namespace engine

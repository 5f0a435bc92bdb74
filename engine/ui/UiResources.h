// engine/ui/UiResources.h
#pragma once

#include <functional>
#include <memory>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class UiDrawList;
struct RectSpace;

// A sprite with its texture found: the uv rectangle (v = 0 at the bottom, as the textures
// store their rows) and the natural size in pixels (the sprite's rect, else the texture's).
struct ResolvedSprite {
    std::shared_ptr<const Texture> texture;
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};
    Vector2 size;
};

// What drawing widgets needs from outside: the fonts, and the textures sprites name. The
// widget layer's default resolver takes a sprite's runtime texture, else asks the world's
// renderer's texture library for its path; without either a sprite draws as plain colour.
struct UiResources {
    FontLibrary fonts;
    std::function<std::shared_ptr<const Texture>(const Sprite&)> textureResolver;

    ResolvedSprite Resolve(const Sprite& sprite) const;
};

// Handed to each graphic while the widgets are drawn.
struct UiDrawContext {
    UiDrawList& list;
    const UiResources& resources;
    const RectSpace& space;
    float alpha; // the product of the canvas groups above
};

} // namespace engine

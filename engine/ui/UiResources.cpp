/*
 * Turns a sprite into the texture, uv rectangle and size that drawing needs.
 */
#include "engine/ui/UiResources.h"

namespace engine {

ResolvedSprite UiResources::Resolve(const Sprite& sprite) const {
    ResolvedSprite r;
    r.texture = sprite.runtimeTexture;
    // The resolver is asked only when the sprite has no runtime texture but names one.
    if (!r.texture && !sprite.texture.empty() && textureResolver)
        r.texture = textureResolver(sprite);
    const Vector2 textureSize =
        r.texture ? Vector2(float(r.texture->width()), float(r.texture->height())) : Vector2::zero;
    if (sprite.rect.width > 0 && sprite.rect.height > 0) {
        r.size = sprite.rect.size();
        if (textureSize.x > 0 && textureSize.y > 0) {
            // In a texture 128 wide, x from 32 to 64 gives u from 0.25 to 0.5. Without a texture
            // the default 0 to 1 stays.
            r.uvMin = {sprite.rect.xMin() / textureSize.x, sprite.rect.yMin() / textureSize.y};
            r.uvMax = {sprite.rect.xMax() / textureSize.x, sprite.rect.yMax() / textureSize.y};
        }
    } else {
        r.size = textureSize;
    }
    return r;
}

} // namespace engine

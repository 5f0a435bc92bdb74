/*
 * Registers sprites with the world's RenderSystem while they are enabled and builds the textured
 * quad each one is drawn with. QuadFor keeps one mesh together with the inputs it was built from,
 * and makes a new mesh when an input differs. Reflect for the plain Sprite struct lives here too.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Sprite::Reflect(FieldVisitor& v) {
    v("texture", texture);
    v("rect", rect);
    v("pixelsPerUnit", pixelsPerUnit);
}

void SpriteRenderer::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("sprite", sprite);
    v("color", color);
    v("sortingOrder", sortingOrder);
    v("billboard", billboard);
    v("flipX", flipX);
}

const std::shared_ptr<const Mesh>& SpriteRenderer::QuadFor(int textureWidth, int textureHeight) {
    // The returned reference is to quad_ itself, so a later rebuild changes what it points at.
    if (quad_ && quadRect_ == sprite.rect && quadWidth_ == textureWidth &&
        quadHeight_ == textureHeight && quadPixelsPerUnit_ == sprite.pixelsPerUnit &&
        quadFlip_ == flipX)
        return quad_;
    Rect r = sprite.rect;
    if (r.width <= 0 || r.height <= 0) r = Rect(0, 0, float(textureWidth), float(textureHeight));
    // Half extents, since the quad is centred: 64 pixels at 100 per unit gives w = 0.32.
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    const float w = r.width / ppu * 0.5f, h = r.height / ppu * 0.5f;
    const float tw = float(std::max(1, textureWidth)), th = float(std::max(1, textureHeight));
    float u0 = r.xMin() / tw, u1 = r.xMax() / tw;
    const float v0 = r.yMin() / th, v1 = r.yMax() / th;
    // Only the texture coordinates swap; mirroring the vertices would reverse the winding.
    if (flipX) std::swap(u0, u1);
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    mesh->normals.assign(4, Vector3::back);
    mesh->uv = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Clockwise as seen from -z, the side a camera looking along +z sees.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    mesh->MarkChanged();
    quad_ = std::move(mesh);
    // Keeps the raw rect, not the substituted r, because the check above compares raw values.
    quadRect_ = sprite.rect;
    quadWidth_ = textureWidth;
    quadHeight_ = textureHeight;
    quadPixelsPerUnit_ = sprite.pixelsPerUnit;
    quadFlip_ = flipX;
    return quad_;
}

void SpriteRenderer::OnEnable() {
    gameObject().world().GetOrAddSystem<RenderSystem>().Add(*this);
}
void SpriteRenderer::OnDisable() {
    if (RenderSystem* system = gameObject().world().GetSystem<RenderSystem>())
        system->Remove(*this);
}

} // namespace engine

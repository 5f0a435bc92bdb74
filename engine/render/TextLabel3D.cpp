/*
 * Turns a label's text and style into a glyph mesh by parsing the tags into runs and letting the
 * font atlas lay them out. The setters only store values; MeshFor notices a difference by
 * comparing them with the copies kept from the last build.
 */
#include "engine/render/TextLabel3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void TextLabel3D::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("text", text_);
    v("fontSize", fontSize_);
    v("color", color_);
    v("alignment", alignment_);
    v("sortingOrder", sortingOrder);
}

const std::shared_ptr<const Mesh>& TextLabel3D::MeshFor(const FontAtlas& atlas) {
    // Exact colour comparison: the approximate operator== would miss a slow fade.
    const bool sameColor = meshColor_.r == color_.r && meshColor_.g == color_.g &&
                           meshColor_.b == color_.b && meshColor_.a == color_.a;
    if (mesh_ && meshAtlas_ == &atlas && meshText_ == text_ && meshSize_ == fontSize_ &&
        sameColor && meshAlignment_ == alignment_)
        return mesh_;
    mesh_ = atlas.Layout(ParseRichTextRuns(text_, {color_, fontSize_, alignment_}), PointsPerUnit);
    // The atlas is remembered by address and only compared, so a change inside the same atlas does
    // not trigger a rebuild.
    meshAtlas_ = &atlas;
    meshText_ = text_;
    meshSize_ = fontSize_;
    meshColor_ = color_;
    meshAlignment_ = alignment_;
    return mesh_;
}

void TextLabel3D::OnEnable() {
    gameObject().world().GetOrAddSystem<RenderSystem>().Add(*this);
}
void TextLabel3D::OnDisable() {
    if (RenderSystem* system = gameObject().world().GetSystem<RenderSystem>())
        system->Remove(*this);
}

} // namespace engine

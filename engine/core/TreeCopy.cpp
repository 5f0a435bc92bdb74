#include "engine/core/TreeCopy.h"

namespace engine {

namespace {

struct TreeCopier {
    World& target;
    bool asTemplate;
    TreeCopyScratch& scratch;

    GameObject* Copy(const GameObject& source, Transform* parent) {
        GameObject* copy = target.CreateObjectForBatch(source.GetName(), asTemplate);
        scratch.table.Add(&source, copy);
        copy->SetTag(source.tag());
        copy->SetLayer(source.layer());
        Transform& t = copy->transform();
        const Transform& s = source.transform();
        scratch.table.Add(&s, &t);
        t.SetLocalPosition(s.localPosition());
        t.SetLocalRotation(s.localRotation());
        t.SetLocalScale(s.localScale());
        if (parent) t.SetParent(parent, false);
        // Only ever switched off here: switching a batch object on would wake it early.
        if (!source.activeSelf()) copy->SetActive(false);
        const auto& components = source.Components();
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component* clone = copy->AddComponent(components[i]->Type());
            scratch.table.Add(components[i].get(), clone);
            scratch.pairs.emplace_back(clone, components[i].get());
        }
        for (const Transform* child : s.Children()) Copy(child->gameObject(), &t);
        return copy;
    }
};

// Leaves the copies in scratch.copies and the rest of the scratch empty: it names objects
// that may be gone by the next copy.
void CopyInto(World& target, std::span<GameObject* const> roots, bool asTemplate,
              TreeCopyScratch& scratch) {
    scratch.copies.clear();
    TreeCopier copier{target, asTemplate, scratch};
    for (const GameObject* root : roots) scratch.copies.push_back(copier.Copy(*root, nullptr));
    // The table is complete only now, so references may point anywhere in the batch.
    for (auto& [clone, source] : scratch.pairs) {
        scratch.fields.Copy(
            [c = clone](FieldVisitor& v) { c->Reflect(v); },
            [s = source](FieldVisitor& v) { const_cast<Component*>(s)->Reflect(v); });
        RemapFields([c = clone](FieldVisitor& v) { c->Reflect(v); }, scratch.table);
    }
    scratch.table.Clear();
    scratch.pairs.clear();
}

} // namespace

std::vector<GameObject*> CopyTrees(World& target, std::span<GameObject* const> roots,
                                   bool asTemplate) {
    TreeCopyScratch scratch;
    scratch.copies.reserve(roots.size());
    CopyInto(target, roots, asTemplate, scratch);
    return std::move(scratch.copies);
}

GameObject* CopyTree(World& target, const GameObject& root, bool asTemplate,
                     TreeCopyScratch& scratch) {
    GameObject* const source = const_cast<GameObject*>(&root);
    CopyInto(target, std::span<GameObject* const>(&source, 1), asTemplate, scratch);
    GameObject* copy = scratch.copies.front();
    scratch.copies.clear();
    return copy;
}

} // namespace engine

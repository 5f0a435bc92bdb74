#include "engine/core/TreeCopy.h"

#include <utility>

namespace engine {

namespace {

struct TreeCopier {
    World& target;
    bool asTemplate;
    RemapTable table;
    std::vector<std::pair<Component*, const Component*>> pairs;

    GameObject* Copy(const GameObject& source, Transform* parent) {
        GameObject* copy = target.CreateObjectForBatch(source.GetName(), asTemplate);
        table.Add(&source, copy);
        copy->SetTag(source.tag());
        copy->SetLayer(source.layer());
        Transform& t = copy->transform();
        const Transform& s = source.transform();
        table.Add(&s, &t);
        t.SetLocalPosition(s.localPosition());
        t.SetLocalRotation(s.localRotation());
        t.SetLocalScale(s.localScale());
        if (parent) t.SetParent(parent, false);
        // Only ever switched off here: switching a batch object on would wake it early.
        if (!source.activeSelf()) copy->SetActive(false);
        const auto& components = source.Components();
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component* clone = copy->AddComponent(components[i]->Type());
            table.Add(components[i].get(), clone);
            pairs.emplace_back(clone, components[i].get());
        }
        for (const Transform* child : s.Children()) Copy(child->gameObject(), &t);
        return copy;
    }
};

} // namespace

std::vector<GameObject*> CopyTrees(World& target, std::span<GameObject* const> roots,
                                   bool asTemplate) {
    TreeCopier copier{target, asTemplate, {}, {}};
    std::vector<GameObject*> copies;
    copies.reserve(roots.size());
    for (const GameObject* root : roots) copies.push_back(copier.Copy(*root, nullptr));
    // The table is complete only now, so references may point anywhere in the batch.
    FieldCopier fields;
    for (auto& [clone, source] : copier.pairs) {
        fields.Copy([c = clone](FieldVisitor& v) { c->Reflect(v); },
                    [s = source](FieldVisitor& v) { const_cast<Component*>(s)->Reflect(v); });
        RemapFields([c = clone](FieldVisitor& v) { c->Reflect(v); }, copier.table);
    }
    return copies;
}

} // namespace engine

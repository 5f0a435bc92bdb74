// engine/assets/Resources.h
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetDatabase.h"

namespace engine {

// Game code's way to the files under <asset root>/Resources, through the current asset
// database: Resources::Load<Product>("Products/Milk"), Resources::Load<GameObject>
// ("Templates/Crate"), Resources::LoadAll<Product>("Products"). T is a data asset class
// (the asset, when it is one), GameObject (a template's root) or a component class (that
// component of a template's root). Nothing at the path gives null and a warning; a file
// that fails to load gives null and the load error in the log.
class Resources final {
public:
    Resources() = delete;

    static constexpr std::string_view Folder = "Resources";

    template <class T>
    static T* Load(std::string_view path) {
        return As<T>(LoadObject(path));
    }

    // Every file of the folder and its subfolders, sorted byte-wise by path (so
    // "Dairy-Free" before "Dairy/Cheese", "Zest" before "apple"); files that are not a T
    // are skipped, files that fail are logged and skipped.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        return AllAs<T>(LoadAllObjects(folder));
    }

    // As LoadAll, but a folder that cannot be listed or a file in it that fails to load
    // throws its LoadError: for catalogues, where a game missing one entry must not run
    // (and save) as if the entry had never existed.
    template <class T>
    static std::vector<T*> LoadAllOrThrow(std::string_view folder) {
        return AllAs<T>(LoadAllObjectsOrThrow(folder));
    }

    static Object* LoadObject(std::string_view path);
    static std::vector<Object*> LoadAllObjects(std::string_view folder);
    static std::vector<Object*> LoadAllObjectsOrThrow(std::string_view folder);

private:
    template <class T>
    static std::vector<T*> AllAs(const std::vector<Object*>& objects) {
        std::vector<T*> out;
        for (Object* object : objects)
            if (T* t = As<T>(object)) out.push_back(t);
        return out;
    }

    template <class T>
    static T* As(Object* object) {
        if constexpr (std::is_base_of_v<Component, T>) {
            auto* root = dynamic_cast<GameObject*>(object);
            return root ? root->GetComponent<T>() : nullptr;
        } else {
            return dynamic_cast<T*>(object);
        }
    }
};

} // namespace engine

/*
 * Keeps the data asset name table in a function-local static, built on first use, so registration
 * during static initialization finds it ready; unknown names give null.
 */
#include "engine/assets/DataAsset.h"

namespace engine {

std::unordered_map<std::string, const AssetType*>& AssetTypeRegistry::Table() {
    static std::unordered_map<std::string, const AssetType*> table;
    return table;
}

const AssetType* AssetTypeRegistry::Find(std::string_view name) {
    const auto& table = Table();
    const auto it = table.find(std::string(name));
    return it == table.end() ? nullptr : it->second;
}

} // namespace engine

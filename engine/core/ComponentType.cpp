/*
 * Looks component types up by exact name, giving null for an unknown one.
 */
#include "engine/core/ComponentType.h"

namespace engine {

std::unordered_map<std::string, const ComponentType*>& ComponentRegistry::Table() {
    // Built on the first call, so static initialisers can already use it.
    static std::unordered_map<std::string, const ComponentType*> table;
    return table;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    const auto& table = Table();
    const auto it = table.find(std::string(name));
    return it == table.end() ? nullptr : it->second;
}

} // namespace engine

// engine/core/HandleList.h
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

// The objects a component keeps track of while any of them may be destroyed: dead entries are
// dropped whenever the list is read or changed, so nobody prunes by hand and nobody sees one.
// Entries keep the order they were added in.
template <class T>
class HandleList {
public:
    // Adds `object` at the end unless it is listed already; false if it was.
    bool Add(T& object) {
        if (Contains(object)) return false;
        items_.emplace_back(&object);
        return true;
    }
    void Remove(const T& object) {
        std::erase_if(items_, [&object](const Handle<T>& h) { return !h || h.Get() == &object; });
    }
    void Clear() { items_.clear(); }

    // The live entries.
    const std::vector<Handle<T>>& Items() const {
        std::erase_if(items_, [](const Handle<T>& h) { return !h; });
        return items_;
    }
    std::size_t Count() const { return Items().size(); }
    bool Empty() const { return Items().empty(); }
    T* operator[](std::size_t index) const { return Items()[index].Get(); }
    // Where `object` stands among the live entries, or Count() if it is not listed.
    std::size_t IndexOf(const T& object) const {
        const auto& items = Items();
        return std::size_t(std::find(items.begin(), items.end(), &object) - items.begin());
    }
    bool Contains(const T& object) const { return IndexOf(object) < items_.size(); }

private:
    // Pruning dead entries does not change what the list holds, so const readers may do it.
    mutable std::vector<Handle<T>> items_;
};

} // namespace engine

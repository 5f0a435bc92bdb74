// engine/serial/IdTable.h
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf {

// The stream's ids to what the reader keeps for them. A formatter hands ids out from one
// counter, so they are dense: small ones (positive or negative) index a vector that grows as
// they come, without hashing each object; only ids beyond what the input could number go to
// a hash map.
template <class T>
class IdTable {
public:
    // denseLimit: the largest id magnitude kept in the vector. absent: what Find returns for
    // an id not in the table; never inserted.
    IdTable(std::size_t denseLimit, T absent) : limit_(2 * denseLimit + 1), absent_(absent) {}

    const T& Find(std::int32_t id) const {
        const std::uint64_t slot = Slot(id);
        if (slot < limit_) return slot < dense_.size() ? dense_[slot] : absent_;
        const auto it = sparse_.find(id);
        return it == sparse_.end() ? absent_ : it->second;
    }

    // False, leaving the table as it was, when the id is in it already.
    bool Insert(std::int32_t id, T value) {
        const std::uint64_t slot = Slot(id);
        if (slot >= limit_) return sparse_.emplace(id, std::move(value)).second;
        if (slot >= dense_.size())
            dense_.resize(std::min<std::uint64_t>(limit_, std::max(slot + 1, 2 * dense_.size())),
                          absent_);
        if (!(dense_[slot] == absent_)) return false;
        dense_[slot] = std::move(value);
        return true;
    }

private:
    // 1, -1, 2, -2, ... to 2, 1, 4, 3, ...: both signs share one vector.
    static std::uint64_t Slot(std::int32_t id) {
        const auto magnitude = static_cast<std::uint64_t>(id < 0 ? -std::int64_t(id) : id);
        return id < 0 ? 2 * magnitude - 1 : 2 * magnitude;
    }

    std::uint64_t limit_;
    T absent_;
    std::vector<T> dense_;
    std::unordered_map<std::int32_t, T> sparse_;
};

} // namespace engine::nrbf

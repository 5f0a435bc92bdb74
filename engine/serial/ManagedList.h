// engine/serial/ManagedList.h
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace engine {

// A growable list that keeps the capacity and change counter of the runtime list
// the save format comes from: capacity 0, then 4, then doubling; every change counts.
// Both are written to the save file, and a list read back keeps them.
template <class T>
class ManagedList {
public:
    ManagedList() = default;

    std::size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Version() const { return version_; }

    void Add(T item) {
        if (std::int32_t(items_.size()) == capacity_) Grow(std::int32_t(items_.size()) + 1);
        items_.push_back(std::move(item));
        ++version_;
    }
    void Clear() {
        items_.clear(); // capacity stays, like the runtime's
        ++version_;
    }
    void RemoveAt(std::size_t index) {
        items_.erase(items_.begin() + std::ptrdiff_t(index));
        ++version_;
    }
    void Set(std::size_t index, T item) {
        items_.at(index) = std::move(item);
        ++version_;
    }

    const T& operator[](std::size_t i) const { return items_[i]; }
    // Changing an element in place is not a change of the list (it holds references).
    T& operator[](std::size_t i) { return items_[i]; }
    const std::vector<T>& Items() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // A list as read from a file: its elements, capacity and counter as they were.
    static ManagedList Restore(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
        if (capacity < std::int32_t(items.size()))
            throw std::invalid_argument("list capacity below its size");
        ManagedList list;
        list.items_ = std::move(items);
        list.capacity_ = capacity;
        list.version_ = version;
        return list;
    }

private:
    // Doubling stops at the largest count an int holds: a capacity read from a file may
    // already be close to it.
    void Grow(std::int32_t minimum) {
        std::int64_t next = capacity_ == 0 ? 4 : std::int64_t(capacity_) * 2;
        if (next < minimum) next = minimum;
        capacity_ = std::int32_t(std::min<std::int64_t>(next, INT32_MAX));
        items_.reserve(std::size_t(capacity_));
    }

    std::vector<T> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

} // namespace engine

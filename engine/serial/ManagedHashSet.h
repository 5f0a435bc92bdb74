// engine/serial/ManagedHashSet.h
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace engine {

// A set of ints that keeps what the save format records of the runtime's hash set:
// its bucket count (grown through the runtime's prime table), its change counter and
// its elements in the order they were first added (ids are never removed).
class ManagedHashSet {
public:
    std::size_t Count() const { return order_.size(); }
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Version() const { return version_; }
    const std::vector<std::int32_t>& Elements() const { return order_; }

    bool Contains(std::int32_t value) const { return lookup_.count(value) != 0; }

    // True when the value was not there yet.
    bool Add(std::int32_t value) {
        if (Contains(value)) return false;
        if (capacity_ == 0)
            capacity_ = NextPrime(0);
        else if (std::int32_t(order_.size()) == capacity_)
            capacity_ = NextPrime(
                std::int32_t(std::min<std::int64_t>(2 * std::int64_t(capacity_), INT32_MAX)));
        order_.push_back(value);
        lookup_.insert(value);
        ++version_;
        return true;
    }

    static ManagedHashSet Restore(const std::vector<std::int32_t>& elements, std::int32_t capacity,
                                  std::int32_t version) {
        ManagedHashSet set;
        for (std::int32_t v : elements)
            if (!set.lookup_.insert(v).second)
                throw std::invalid_argument("duplicate element in a saved set");
        if (capacity < std::int32_t(elements.size()))
            throw std::invalid_argument("set capacity below its size");
        set.order_ = elements;
        set.capacity_ = capacity;
        set.version_ = version;
        return set;
    }

    // The runtime's table of bucket counts; beyond it, the next odd prime.
    static std::int32_t NextPrime(std::int32_t minimum) {
        static constexpr std::int32_t primes[] = {
            3,       7,       11,      17,      23,      29,      37,      47,      59,
            71,      89,      107,     131,     163,     197,     239,     293,     353,
            431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
            2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
            12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
            62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
            324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
            1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
        for (std::int32_t p : primes)
            if (p >= minimum) return p;
        for (std::int32_t n = minimum | 1; n < INT32_MAX; n += 2)
            if (IsPrime(n) && (n - 1) % 101 != 0) return n;
        return minimum;
    }

private:
    static bool IsPrime(std::int32_t n) {
        if (n < 2 || n % 2 == 0) return n == 2;
        for (std::int32_t d = 3; std::int64_t(d) * d <= n; d += 2)
            if (n % d == 0) return false;
        return true;
    }

    std::vector<std::int32_t> order_;
    std::unordered_set<std::int32_t> lookup_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

} // namespace engine

// tests/peer/RandomStore.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/text/Decimal.h"
#include "game/Data/GameData.h"
#include "tests/peer/PeerStore.h"

namespace Veltrane::Marlowick::peer {

// A store played at random from a seed: days of money changes, prices, licences and saves of
// random furniture and boxes, with any finite float, decimals of any scale up to 10 and texts
// from a mix of scripts, quotes and control characters. tests/peer/csharp/RandomStore.cs draws
// the same numbers in the same order, so both sides build the same game.
class RandomStore {
public:
    static void Play(PeerStore& store, std::uint64_t seed);

private:
    explicit RandomStore(std::uint64_t seed) : state_(seed) {}

    void Play(PeerStore& store);

    std::uint64_t Next();
    std::int32_t Below(std::int32_t n) { return std::int32_t(Next() % std::uint64_t(n)); }
    bool Coin() { return Below(2) == 1; }
    float Float();
    engine::Decimal Money();
    std::string Text();
    Location Where();
    Orientation Turn();

    std::uint64_t state_;
};

} // namespace Veltrane::Marlowick::peer

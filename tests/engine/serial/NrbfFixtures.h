// tests/engine/serial/NrbfFixtures.h
#pragma once

#include "engine/serial/NrbfGraph.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::nrbf::test {

// A graph and the exact stream the runtime's formatter writes for it, worked out by hand.
struct Fixture {
    std::string name;
    Graph graph;
    std::vector<std::uint8_t> bytes;
};

std::vector<Fixture> AllFixtures();
const Fixture& FixtureNamed(const std::string& name);

std::string Hex(const std::vector<std::uint8_t>& bytes);

} // namespace engine::nrbf::test

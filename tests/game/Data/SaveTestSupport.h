// tests/game/Data/SaveTestSupport.h
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfTestBytes.h"
#include "game/Data/GameData.h"
#include "support/TempDir.h"

namespace Veltrane::Marlowick::test {

using Bytes = engine::nrbf::test::Bytes;

// The small store of the golden file: a shelving unit with two shelves, a decoration, one box,
// one custom price, four licensed ids and no mission.
GameData GoldenGame();
// Its stream, written out by hand record by record.
std::vector<std::uint8_t> GoldenBytes();
// Where the same bytes are kept as a file (the fuzz corpus seeds from it too).
std::filesystem::path GoldenFile();

// A new game as GameData::Initialize makes it with the default tuning.
GameData NewGame();

// A store of `pieces` shelving units with four shelves each and `boxes` boxes; `variant`
// changes the stock, so two variants are two different games of about the same size.
GameData LargeStore(int pieces, int boxes, int variant = 0);

// Every member, with list capacities and change counters, one per line: two games with the same
// dump write the same file.
std::string Dump(const GameData& data);

using TempDir = testsupport::TempDir;

} // namespace Veltrane::Marlowick::test

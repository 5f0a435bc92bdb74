// engine/serial/NrbfScalars.h
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The two one-value streams the game keeps outside its save file: a boxed Int32 (a class record
// of System.Int32 with its single m_value member) and a lone string.
namespace engine::nrbf {

std::vector<std::uint8_t> SerializeInt32(std::int32_t value);
std::vector<std::uint8_t> SerializeString(std::string_view utf8);

// Throw FormatError when the bytes are not a well-formed stream whose root is exactly that.
std::int32_t DeserializeInt32(std::span<const std::uint8_t> bytes);
std::string DeserializeString(std::span<const std::uint8_t> bytes);

// The same, with nullopt instead of FormatError.
std::optional<std::int32_t> TryDeserializeInt32(std::span<const std::uint8_t> bytes);
std::optional<std::string> TryDeserializeString(std::span<const std::uint8_t> bytes);

} // namespace engine::nrbf

/*
 * Converts preferences to and from JSON text; reading and writing the file itself is left to the
 * caller. The root holds a version and an object of entries, each with its type named beside its
 * value, so that the same variant alternative comes back. Parsing reports problems as a returned
 * message, and the encode and decode helpers cover values that JSON numbers cannot hold or that
 * need a range check.
 */
#include "engine/prefs/PreferencesFile.h"

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Floats held as float (not double) make the library write the float's shortest round-trip text
// and read numbers back with strtof, so a value survives the file bit-for-bit.
using PrefsJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

constexpr int FileVersion = 1;

// JSON has no numbers for NaN and the infinities, and the library would write them as null, so
// they go out as strings that DecodeFloat knows.
PrefsJson EncodeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

// Whole numbers are accepted too, so an entry edited by hand to `1` reads as 1.0. Strings other
// than the three special ones give an empty result.
std::optional<float> DecodeFloat(const PrefsJson& value) {
    if (value.is_number_float()) return value.get<float>();
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<std::int32_t> DecodeInt(const PrefsJson& value) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Unsigned is tested first because is_number_integer is true for it as well, and a huge
    // unsigned value could turn negative as an int64. The parser stores 3000000000 as unsigned; it
    // exceeds 2147483647 and is refused. A value of -5 takes the signed branch, and 1.0 is a float
    // and matches neither.
    if (value.is_number_unsigned()) {
        const std::uint64_t v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi)) return static_cast<std::int32_t>(v);
    } else if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v >= lo && v <= hi) return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

} // namespace

// Returns an empty string on success, otherwise a message naming the problem. `out` is not
// cleared: entries with the same key are overwritten, and after an error it still holds those read
// before it.
std::string ParsePreferences(const std::string& text, PreferencesStore::EntryMap& out) {
    // The library's parser is iterative and, without exceptions, turns bad syntax, numbers out
    // of range and any depth of nesting into a discarded value; nothing below recurses.
    const PrefsJson root = PrefsJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return "not valid JSON";
    if (!root.is_object()) return "top level is not an object";
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer())
        return "missing or non-integer version";
    // Checked before the entries are touched, so a file in another format adds nothing to `out`.
    if (version->get<std::int64_t>() != FileVersion)
        return fmt::format("unsupported version {}", version->dump());
    const auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) return "missing \"entries\" object";

    for (const auto& [key, entry] : entries->items()) {
        if (!entry.is_object()) return fmt::format("entry \"{}\" is not an object", key);
        const auto type = entry.find("type");
        const auto value = entry.find("value");
        if (type == entry.end() || !type->is_string() || value == entry.end())
            return fmt::format("entry \"{}\" needs a \"type\" string and a \"value\"", key);
        const std::string& typeName = type->get_ref<const std::string&>();
        if (typeName == "int") {
            const std::optional<std::int32_t> v = DecodeInt(*value);
            if (!v) return fmt::format("entry \"{}\" is not a 32-bit integer", key);
            out.insert_or_assign(key, *v);
        } else if (typeName == "float") {
            const std::optional<float> v = DecodeFloat(*value);
            if (!v) return fmt::format("entry \"{}\" is not a float", key);
            out.insert_or_assign(key, *v);
        } else if (typeName == "string") {
            if (!value->is_string()) return fmt::format("entry \"{}\" is not a string", key);
            out.insert_or_assign(key, value->get<std::string>());
        } else {
            return fmt::format("entry \"{}\" has unknown type \"{}\"", key, typeName);
        }
    }
    return {};
}

// Writes the layout ParsePreferences reads. The integer 7 under key `a` becomes `"a": {"type":
// "int", "value": 7}` inside `entries`.
std::string SerializePreferences(const PreferencesStore::EntryMap& entries) {
    PrefsJson encoded = PrefsJson::object();
    for (const auto& [key, value] : entries) {
        // Indexing creates a null value, which turns into an object at the first assignment below.
        PrefsJson& entry = encoded[key];
        if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = EncodeFloat(*f);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
    }
    PrefsJson root = PrefsJson::object();
    root["version"] = FileVersion;
    root["entries"] = std::move(encoded);
    return root.dump(2) + "\n";
}

} // namespace engine

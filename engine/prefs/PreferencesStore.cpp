#include "engine/prefs/PreferencesStore.h"

#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/text/Utf8.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Floats held as float (not double) make the library write the float's shortest round-trip text
// and read numbers back with strtof, so a value survives the file bit-for-bit.
using PrefsJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

constexpr int FileVersion = 1;

// Bitwise, so that -0.0 replacing 0.0 counts as a change and NaN replacing NaN does not.
bool SameValue(const PreferencesStore::Value& a, const PreferencesStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

PrefsJson EncodeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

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
    if (value.is_number_unsigned()) {
        const std::uint64_t v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi)) return static_cast<std::int32_t>(v);
    } else if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v >= lo && v <= hi) return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

// Fills `out` from the file text, or returns why the text is not a preferences file.
std::string Parse(const std::string& text, PreferencesStore::EntryMap& out) {
    const PrefsJson root = PrefsJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return "not valid JSON";
    if (!root.is_object()) return "top level is not an object";
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer())
        return "missing or non-integer version";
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

std::string Serialize(const PreferencesStore::EntryMap& entries) {
    PrefsJson encoded = PrefsJson::object();
    for (const auto& [key, value] : entries) {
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

} // namespace

PreferencesStore::PreferencesStore(fs::path path) : path_(std::move(path)) {
    Load();
}

bool PreferencesStore::Load() {
    if (IsInMemory()) return true;
    entries_.clear();
    dirty_ = false;
    saveBlocked_ = false;

    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) {
        // Cannot even tell whether a file is there; writing could destroy one.
        Debug::LogErrorFormat("Preferences: cannot access {}: {}; changes will not be saved",
                              path_.string(), ec.message());
        saveBlocked_ = true;
        return false;
    }

    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        MoveAsideUnreadable("the file cannot be opened");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    EntryMap loaded;
    const std::string error = Parse(text, loaded);
    if (!error.empty()) {
        MoveAsideUnreadable(error);
        return false;
    }
    entries_ = std::move(loaded);
    return true;
}

void PreferencesStore::MoveAsideUnreadable(std::string_view reason) {
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = path_;
        aside += fmt::format(".corrupt-{}", n);
        if (RenameNoReplace(path_, aside)) {
            Debug::LogErrorFormat("Preferences: {} is unreadable ({}); kept as {}, starting empty",
                                  path_.string(), reason, aside.string());
            return;
        }
        if (errno != EEXIST) break;
    }
    Debug::LogErrorFormat(
        "Preferences: {} is unreadable ({}) and could not be moved aside ({}); starting empty, "
        "changes will not be saved so the file is not overwritten",
        path_.string(), reason, std::strerror(errno));
    saveBlocked_ = true;
}

bool PreferencesStore::Save() {
    if (IsInMemory()) {
        dirty_ = false;
        return true;
    }
    if (!dirty_) return true;
    if (saveBlocked_) {
        Debug::LogErrorFormat("Preferences: not saving over unreadable {}", path_.string());
        return false;
    }
    const std::string text = Serialize(entries_);
    try {
        WriteFileAtomically(
            path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Preferences: save failed, values kept in memory: {}", e.what());
        return false;
    }
    dirty_ = false;
    return true;
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void PreferencesStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
}

void PreferencesStore::Set(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        Debug::LogError("Preferences: key is not valid UTF-8; value not stored");
        return;
    }
    const std::string* text = std::get_if<std::string>(&value);
    if (text && !IsValidUtf8(*text)) {
        Debug::LogErrorFormat("Preferences: value for \"{}\" is not valid UTF-8; not stored", key);
        return;
    }
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void PreferencesStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const std::int32_t* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PreferencesStore::GetFloat(std::string_view key, float def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PreferencesStore::GetString(std::string_view key, std::string def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

} // namespace engine

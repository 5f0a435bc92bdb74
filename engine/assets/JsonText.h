// engine/assets/JsonText.h
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/JsonFields.h"

namespace engine {

// Deep enough for every file the game ships or writes (a scene nests about a dozen levels),
// shallow enough that the recursive readers, and the library's own copy and dump, never run
// out of stack on a hostile file.
inline constexpr std::size_t MaxJsonDepth = 128;

// Where a read of JSON text has got to, as "objects[2].components[0].speed", so an error
// names the member at fault even when the text never became a document.
class JsonPath final {
public:
    void Key(std::string_view key) { frames_.back().key = key; }
    // False when the new level is deeper than MaxJsonDepth.
    bool Open(bool array);
    void Close();
    void ValueDone();
    std::string Text() const;

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };
    std::vector<Frame> frames_;
};

// A first pass over the text that builds nothing: it finds syntax errors, numbers outside the
// type's range and nesting past MaxJsonDepth, and says where. Errors are "<reason> at <path>".
template <class BasicJson>
class JsonPrescan final {
public:
    using Integer = typename BasicJson::number_integer_t;
    using Unsigned = typename BasicJson::number_unsigned_t;
    using Float = typename BasicJson::number_float_t;
    using String = typename BasicJson::string_t;
    using Binary = typename BasicJson::binary_t;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Integer) { return Value(); }
    bool number_unsigned(Unsigned) { return Value(); }
    bool number_float(Float, const String&) { return Value(); }
    bool string(String&) { return Value(); }
    bool binary(Binary&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool key(String& name) {
        path_.Key(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e);

    const std::string& Error() const { return error_; }

private:
    bool Value() {
        path_.ValueDone();
        return true;
    }
    bool Open(bool array);
    bool Close() {
        path_.Close();
        return true;
    }

    JsonPath path_;
    std::string error_;
};

// "<file>: bad JSON: <reason>", or without the file's name when there is none to give.
[[noreturn]] void ThrowBadJson(std::string_view file, std::string_view reason);

// The library's message without its "[json.exception.parse_error.101] " tag, and where it
// happened; a hostile file's path can be the whole nesting, so only its start is kept.
std::string DescribeJsonError(std::string_view what, const JsonPath& path);

template <class BasicJson>
bool JsonPrescan<BasicJson>::Open(bool array) {
    if (path_.Open(array)) return true;
    error_ = DescribeJsonError(fmt::format("nested deeper than {} levels", MaxJsonDepth), path_);
    return false;
}

template <class BasicJson>
bool JsonPrescan<BasicJson>::parse_error(std::size_t, const std::string&,
                                         const nlohmann::json::exception& e) {
    error_ = DescribeJsonError(e.what(), path_);
    return false;
}

// Parses one JSON document. Bad syntax, a number out of range and nesting past MaxJsonDepth
// are a LoadError "<file>: bad JSON: <reason> at <path>"; nothing else escapes. Callers whose
// documents hold no file name pass an empty one.
template <class BasicJson>
BasicJson ParseJsonAs(std::string_view text, std::string_view file) {
    JsonPrescan<BasicJson> prescan;
    if (!BasicJson::sax_parse(text, &prescan)) ThrowBadJson(file, prescan.Error());
    try {
        return BasicJson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        ThrowBadJson(file, DescribeJsonError(e.what(), {}));
    }
}

inline Json ParseJson(std::string_view text, std::string_view file) {
    return ParseJsonAs<Json>(text, file);
}

// The whole text of a file, or a LoadError "<file>: ..." when it is missing, a folder or
// cannot be read.
std::string ReadTextFile(const std::filesystem::path& path, std::string_view file);

} // namespace engine

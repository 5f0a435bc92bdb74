/*
 * Keeps the position of a JSON read as a stack of open containers, words errors from it, and reads
 * whole files into strings. The prescan's parser callbacks drive JsonPath: Open and Close as
 * containers begin and end, Key before a member's value, ValueDone after a plain value.
 */
#include "engine/assets/JsonText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

bool JsonPath::Open(bool array) {
    if (frames_.size() >= MaxJsonDepth) return false;
    frames_.push_back({array, 0, {}});
    return true;
}

void JsonPath::Close() {
    if (!frames_.empty()) frames_.pop_back();
    // The closed container was itself a value of its parent: in [[1], 2], closing the inner array
    // moves the outer index from 0 to 1, so an error at the 2 reads "[1]".
    ValueDone();
}

void JsonPath::ValueDone() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
}

std::string JsonPath::Text() const {
    std::string text;
    for (const Frame& frame : frames_) {
        if (frame.array) {
            text += fmt::format("[{}]", frame.index);
        } else if (!frame.key.empty()) {
            if (!text.empty()) text += '.';
            text += frame.key;
        }
    }
    return text;
}

void ThrowBadJson(std::string_view file, std::string_view reason) {
    if (file.empty()) throw LoadError(fmt::format("bad JSON: {}", reason));
    throw LoadError(fmt::format("{}: bad JSON: {}", file, reason));
}

std::string DescribeJsonError(std::string_view what, const JsonPath& path) {
    if (what.starts_with("[json.exception."))
        if (const auto end = what.find("] "); end != std::string_view::npos)
            what.remove_prefix(end + 2);
    const std::string where = path.Text();
    if (where.empty()) return std::string(what);
    // An 81-byte path becomes its first 77 bytes and three dots, 80 in all.
    return fmt::format("{} at {}", what, where.size() > 80 ? where.substr(0, 77) + "..." : where);
}

std::string ReadTextFile(const std::filesystem::path& path, std::string_view file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        throw LoadError(fmt::format("{}: missing file", file));
    if (status.type() == std::filesystem::file_type::directory)
        throw LoadError(fmt::format("{}: a folder, not a file", file));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw LoadError(fmt::format("{}: cannot open the file: {}", file, std::strerror(errno)));
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it comes back as an empty string.
    text << in.rdbuf();
    if (in.bad()) throw LoadError(fmt::format("{}: cannot read the file", file));
    return std::move(text).str();
}

} // namespace engine

/*
 * Turns a text with one event per line into a list of entries and hands them out frame by frame.
 * Load reads the file for Parse, which drops comments and blank lines and gives the rest to
 * ParseLine; mouse lines go on to ParseMouse. One bad line fails the whole script, and the error
 * gains its line number and path on the way back up.
 */
#include "engine/platform/InputScript.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

using Kind = InputScriptEntry::Kind;

bool ParseMouse(std::istringstream& in, InputScriptEntry& e, std::string& error) {
    std::string what;
    in >> what;
    if (what == "move" || what == "look") {
        e.kind = what == "move" ? Kind::MouseMove : Kind::MouseLook;
    } else if (what == "down" || what == "up") {
        e.kind = what == "down" ? Kind::MouseDown : Kind::MouseUp;
        std::string button;
        in >> button;
        if (button != "left" && button != "right") {
            error = "a mouse button is left or right";
            return false;
        }
        e.button = button == "left" ? 0 : 1;
    } else {
        error = "mouse takes move, look, down or up";
        return false;
    }
    // Buttons need a position as well as moves: "12 mouse down left 640 360" gives frame 12,
    // button 0 and position (640, 360).
    if (!(in >> e.position.x >> e.position.y)) {
        error = "mouse " + what + " needs two numbers";
        return false;
    }
    return true;
}

bool ParseLine(const std::string& line, InputScriptEntry& e, std::string& error) {
    std::istringstream in(line);
    std::string command;
    if (!(in >> e.frame) || e.frame < 0) {
        error = "a line starts with its frame number";
        return false;
    }
    in >> command;
    if (command == "report") {
        e.kind = Kind::Report;
        return true;
    }
    if (command == "mouse") return ParseMouse(in, e, error);
    if (command == "screenshot") {
        e.kind = Kind::Screenshot;
        in >> std::ws;
        // The rest of the line is the name, so it may contain spaces. Trailing ones are cut below,
        // with the carriage return a Windows line end leaves.
        std::getline(in, e.file);
        while (!e.file.empty() && (e.file.back() == ' ' || e.file.back() == '\r'))
            e.file.pop_back();
        if (e.file.empty()) error = "screenshot needs a file";
        return !e.file.empty();
    }
    if (command != "key") {
        error = "unknown command \"" + command + "\"";
        return false;
    }
    std::string updown;
    in >> updown >> std::ws;
    std::getline(in, e.key);
    if ((updown != "down" && updown != "up") || e.key.empty()) {
        error = "key takes down or up and a key name";
        return false;
    }
    e.kind = updown == "down" ? Kind::KeyDown : Kind::KeyUp;
    return true;
}

} // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // A hash starts a comment wherever it stands, so file and key names cannot contain one.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        InputScriptEntry entry;
        if (!ParseLine(line, entry, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return std::nullopt;
        }
        script.entries_.push_back(std::move(entry));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the input script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file gives an empty string here, and so a valid script with no entries.
    text << file.rdbuf();
    std::optional<InputScript> script = Parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

// Searches the whole list, so lines need not be sorted by frame; those sharing a frame come back
// in file order.
std::vector<InputScriptEntry> InputScript::At(int frame) const {
    std::vector<InputScriptEntry> out;
    for (const InputScriptEntry& e : entries_)
        if (e.frame == frame) out.push_back(e);
    return out;
}

} // namespace engine

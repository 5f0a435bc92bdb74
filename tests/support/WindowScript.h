// tests/support/WindowScript.h
// Builds the event script a window test plays into the game (--input-script, the format is
// in engine/platform/InputScript.h). Events go on the current frame; Wait and the helpers
// that take time move it on, At jumps to a frame. Points are window pixels from the top-left
// corner, as the script takes them; FromScreen turns an engine screen point into one.
#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "engine/math/Vector2.h"

namespace testsupport {

class WindowScript {
public:
    using Point = engine::Vector2;

    // An engine screen point (origin bottom left) as whole window pixels.
    static Point FromScreen(Point screen, int windowHeight) {
        return {float(int(screen.x)), float(windowHeight - int(screen.y))};
    }

    WindowScript& At(int frame) {
        frame_ = frame;
        return *this;
    }
    WindowScript& Wait(int frames = 1) {
        frame_ += frames;
        return *this;
    }

    // Turns the view with captured mouse motion, five pixels to a degree (0.1 look units a
    // pixel, two degrees a unit); positive pitch looks down. The script goes on the next frame.
    WindowScript& Turn(float yawDegrees, float pitchDegrees = 0) {
        return Look(yawDegrees * 5, pitchDegrees * 5).Wait();
    }
    WindowScript& Move(Point at) { return Add(fmt::format("mouse move {} {}", at.x, at.y)); }
    WindowScript& Look(float dx, float dy) { return Add(fmt::format("mouse look {} {}", dx, dy)); }
    WindowScript& Down(Point at, const char* button = "left") {
        return Add(fmt::format("mouse down {} {} {}", button, at.x, at.y));
    }
    WindowScript& Up(Point at, const char* button = "left") {
        return Add(fmt::format("mouse up {} {} {}", button, at.x, at.y));
    }
    // Pressed on this frame, released on the next; the script goes on after the release.
    WindowScript& Click(Point at, const char* button = "left") {
        Down(at, button).Wait();
        return Up(at, button).Wait();
    }
    WindowScript& KeyDown(const std::string& key) { return Add("key down " + key); }
    WindowScript& KeyUp(const std::string& key) { return Add("key up " + key); }
    // Held for `frames` frames; the script goes on the frame after the release.
    WindowScript& Hold(const std::string& key, int frames) {
        KeyDown(key).Wait(frames);
        return KeyUp(key).Wait();
    }
    WindowScript& Screenshot(const std::filesystem::path& file) {
        return Add("screenshot " + file.string());
    }
    // The report line printed after this frame; with a name, Reports finds it under that
    // name, and the script goes on with the next frame.
    WindowScript& Report() { return Add("report"); }
    WindowScript& Report(const std::string& name) {
        names_[frame_] = name;
        return Report().Wait();
    }

    // The frame the script has reached.
    int Frame() const { return frame_; }
    const std::string& Text() const { return text_; }
    const std::map<int, std::string>& Names() const { return names_; }

private:
    WindowScript& Add(const std::string& command) {
        text_ += fmt::format("{} {}\n", frame_, command);
        return *this;
    }

    int frame_ = 0;
    std::string text_;
    std::map<int, std::string> names_;
};

// The report line of `frame` in a run's output (what follows "report <frame>: "), or "".
inline std::string ReportAt(const std::string& output, int frame) {
    const std::regex line(fmt::format(R"(report {}: ([^\n]*))", frame));
    std::smatch m;
    return std::regex_search(output, m, line) ? m[1].str() : std::string();
}

// Every report line of a run's output by its frame.
inline std::map<int, std::string> ReportsByFrame(const std::string& output) {
    std::map<int, std::string> out;
    const std::regex line(R"(report (\d+): (.*))");
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) out[std::stoi(m[1])] = m[2];
    }
    return out;
}

// A run's report lines under the names the script gave them.
inline std::map<std::string, std::string> Reports(const std::string& output,
                                                  const WindowScript& script) {
    std::map<std::string, std::string> out;
    for (const auto& [frame, line] : ReportsByFrame(output)) {
        const auto name = script.Names().find(frame);
        if (name != script.Names().end()) out[name->second] = line;
    }
    return out;
}

// The value of ` key=value` (or one at the start) in a report line, or "".
inline std::string Field(const std::string& report, const std::string& key) {
    const std::regex field("(?:^| )" + key + R"(=(\S+))");
    std::smatch m;
    return std::regex_search(report, m, field) ? std::string(m[1]) : std::string();
}

} // namespace testsupport

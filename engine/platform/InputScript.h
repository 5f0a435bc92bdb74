// engine/platform/InputScript.h
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// Device events played into the window at given frames, so a run can be driven through the
// same path as the keyboard and the mouse. One command a line, `#` starts a comment:
//
//   <frame> key down <key name>          SDL key names: W, E, Escape, Left Shift, ...
//   <frame> key up <key name>
//   <frame> mouse move <x> <y>           window pixels from the top-left corner
//   <frame> mouse look <dx> <dy>         relative motion, as a captured pointer reports it
//   <frame> mouse down left|right <x> <y>
//   <frame> mouse up left|right <x> <y>
//   <frame> report                       prints the game's report line after that frame
//   <frame> screenshot <file>            writes a PNG of that frame as the window shows it
//
// Frames count from 0, the first frame of the run.
struct InputScriptEntry {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseLook,
        MouseDown,
        MouseUp,
        Report,
        Screenshot
    };

    int frame = 0;
    Kind kind = Kind::Report;
    std::string key;
    std::string file; // the screenshot's
    int button = 0;   // 0 left, 1 right
    Vector2 position;
};

class InputScript final {
public:
    // The error names the file and line.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    // The entries of one frame, in file order.
    std::vector<InputScriptEntry> At(int frame) const;
    bool empty() const { return entries_.empty(); }

private:
    std::vector<InputScriptEntry> entries_;
};

} // namespace engine

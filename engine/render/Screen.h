// engine/render/Screen.h
#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// The pixel size of the frame the cameras draw into, kept by the world so that every test
// (and every world) has its own. The window backend sets it when the window opens or is
// resized; headless, it stays at the default.
struct ScreenSize final : WorldSystem {
    int width = 1280;
    int height = 720;
};

// Game code's view of the current world's screen size.
class Screen final {
public:
    Screen() = delete;

    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;

    static int width() {
        const ScreenSize* size = Find();
        return size ? size->width : defaultWidth;
    }
    static int height() {
        const ScreenSize* size = Find();
        return size ? size->height : defaultHeight;
    }
    // Sizes below one pixel are taken as one, so aspect ratios stay finite.
    static void SetResolution(int width, int height) {
        ScreenSize& size = World::Current().GetOrAddSystem<ScreenSize>();
        size.width = width < 1 ? 1 : width;
        size.height = height < 1 ? 1 : height;
    }

private:
    static const ScreenSize* Find() {
        return World::HasCurrent() ? World::Current().GetSystem<ScreenSize>() : nullptr;
    }
};

} // namespace engine

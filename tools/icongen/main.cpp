// icongen: draws the catalogue's icons from the product and furniture assets, and the
// heads-up display's day and night icons (Icons/Hud/Day.png, Icons/Hud/Night.png) and the
// notes and coins of the counter's change (Icons/Money/<cents>.png).
//   icongen <asset root> <generated root>
// Each entry's icon.texture ("Icons/Products/Milk.png") is written under the generated
// root, where the game finds it next to the synthesised sounds. Every run writes the same
// pixels, and a stamp file marks a complete run for the build.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "CatalogueReader.h"
#include "DayNightPainter.h"
#include "IconPainter.h"
#include "MoneyPainter.h"

namespace {

using namespace icongen;

// Icons stay inside their own folder of the generated root: no absolute paths, no "..".
bool IsIconPath(const std::string& texture) {
    const std::filesystem::path path(texture);
    if (path.is_absolute() || texture.rfind("Icons/", 0) != 0 || path.extension() != ".png")
        return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

bool WritePng(const std::filesystem::path& file, int size, std::vector<std::uint8_t>& pixels,
              std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32,
                                                              size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

bool WriteIcon(const std::filesystem::path& file, int size, std::vector<std::uint8_t>& pixels) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (WritePng(file, size, pixels, error)) return true;
    std::fprintf(stderr, "icongen: cannot write %s: %s\n", file.string().c_str(), error.c_str());
    return false;
}

// The heads-up display's own pictures, which no catalogue entry describes.
bool WriteHudIcons(const std::filesystem::path& outputRoot, std::set<std::string>& written) {
    const DayNightPainter painter;
    std::vector<std::uint8_t> day = painter.PaintDay();
    std::vector<std::uint8_t> night = painter.PaintNight();
    written.insert({"Icons/Hud/Day.png", "Icons/Hud/Night.png"});
    return WriteIcon(outputRoot / "Icons/Hud/Day.png", painter.Size(), day) &&
           WriteIcon(outputRoot / "Icons/Hud/Night.png", painter.Size(), night);
}

// One picture per value the cash drawer pays out, named by its cents.
bool WriteMoneyIcons(const std::filesystem::path& outputRoot, std::set<std::string>& written) {
    const MoneyPainter painter;
    for (const int cents : {5000, 2000, 1000, 500, 100, 50, 25, 10, 5, 1}) {
        const std::string name = "Icons/Money/" + std::to_string(cents) + ".png";
        std::vector<std::uint8_t> pixels = painter.Paint(cents);
        written.insert(name);
        if (!WriteIcon(outputRoot / name, painter.Size(), pixels)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen <asset root> <generated root>\n");
        return 2;
    }
    const std::filesystem::path assetRoot = argv[1];
    const std::filesystem::path outputRoot = argv[2];
    std::vector<IconJob> jobs;
    try {
        jobs = CatalogueReader(assetRoot).ReadJobs();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icongen: %s\n", e.what());
        return 1;
    }

    const IconPainter painter;
    std::set<std::string> written;
    for (const IconJob& job : jobs) {
        if (!IsIconPath(job.texture)) {
            std::fprintf(stderr, "icongen: %s: icon \"%s\" must be Icons/<...>.png\n",
                         job.source.c_str(), job.texture.c_str());
            return 1;
        }
        if (!written.insert(job.texture).second) {
            std::fprintf(stderr, "icongen: %s: icon \"%s\" is already another entry's\n",
                         job.source.c_str(), job.texture.c_str());
            return 1;
        }
        std::vector<std::uint8_t> pixels = painter.Paint(job.shapes);
        if (pixels.empty()) {
            std::fprintf(stderr, "icongen: %s: nothing visible to draw\n", job.source.c_str());
            return 1;
        }
        if (!WriteIcon(outputRoot / job.texture, painter.Size(), pixels)) return 1;
    }
    if (!WriteHudIcons(outputRoot, written) || !WriteMoneyIcons(outputRoot, written)) return 1;
    std::error_code ec;
    std::filesystem::create_directories(outputRoot / "Icons", ec);
    std::ofstream(outputRoot / "Icons" / "icons.stamp") << written.size() << " icons\n";
    std::printf("icongen: %zu icons in %s\n", written.size(),
                (outputRoot / "Icons").string().c_str());
    return 0;
}

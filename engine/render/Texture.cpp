/*
 * Loads, stores and saves images as 32-bit pixels, and caches loaded textures by path. Load and
 * SavePng go through an SDL surface in RGBA byte order and flip the rows, because textures keep
 * the bottom row first. Failures return null or false with a message in `error`; TextureLibrary
 * turns that message into a warning.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Debug.h"

namespace engine {

Texture::Texture(int width, int height, Color32 fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

void Texture::SetPixels(int width, int height, std::vector<Color32> rows) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rows);
    // Makes the pixel count match the size: short data is padded and extra data dropped.
    pixels_.resize(std::size_t(width) * height);
    ++version_;
}

namespace {

struct SurfaceDeleter {
    // Lets SurfacePtr free the surface on every return path.
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string& error) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) {
        error = fmt::format("cannot read the image {}: {}", file.string(), IMG_GetError());
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = fmt::format("cannot convert the image {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<Color32> pixels(std::size_t(w) * h);
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are stepped by pitch rather than w * 4, since a surface may pad them. With h = 3, y = 0
    // reads file row 2.
    for (int y = 0; y < h; ++y) {
        // Image files store the top row first; textures keep the bottom row first.
        const auto* row = bytes + std::size_t(h - 1 - y) * rgba->pitch;
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y) * w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2],
                                              row[x * 4 + 3]};
    }
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(w, h, std::move(pixels));
    return texture;
}

bool Texture::SavePng(const std::filesystem::path& file, std::string& error) const {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height_; ++y) {
        // The same flip as in Load, so a saved image loads back the same way up.
        auto* row = bytes + std::size_t(height_ - 1 - y) * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Color32 c = GetPixel(x, y);
            row[x * 4] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        error = fmt::format("cannot write {}: {}", file.string(), IMG_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<const Texture> TextureLibrary::Get(const std::string& path) {
    for (const auto& [name, texture] : loaded_)
        if (name == path) return texture;
    std::shared_ptr<const Texture> texture;
    // Stands when no candidate is a file; a failed Load replaces it with its own reason.
    std::string error = "not found in any texture folder";
    const std::filesystem::path asked(path);
    std::vector<std::filesystem::path> candidates;
    if (asked.is_absolute())
        candidates.push_back(asked);
    else
        for (const auto& folder : searchPaths_) candidates.push_back(folder / asked);
    for (const auto& candidate : candidates) {
        // Passing an error code keeps the check from throwing on an unreadable path.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        texture = Texture::Load(candidate, error);
        // The first existing file decides, so folder order sets priority. If it fails to load,
        // later folders are not tried.
        break;
    }
    if (!texture) Debug::LogWarningFormat("texture {}: {}", path, error);
    // A miss is remembered too, so a missing file warns once rather than every frame.
    loaded_.emplace_back(path, texture);
    return texture;
}

} // namespace engine

// engine/render/Texture.h
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class TextureFilter { Point, Bilinear };

// RGBA8 pixels, row 0 at the bottom (as GL samples them, v = 0 at the bottom). The
// renderer uploads on first use and again when `version` changes.
class Texture final {
public:
    Texture() = default;
    Texture(int width, int height, Color32 fill = {255, 255, 255, 255});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    Color32 GetPixel(int x, int y) const { return pixels_.at(std::size_t(y) * width_ + x); }
    void SetPixel(int x, int y, Color32 c) { pixels_.at(std::size_t(y) * width_ + x) = c; }
    // Replaces every pixel; `rows` holds width * height values, bottom row first.
    void SetPixels(int width, int height, std::vector<Color32> rows);
    void Apply() { ++version_; }
    std::uint32_t version() const { return version_; }

    TextureFilter filter = TextureFilter::Bilinear;
    bool repeat = true;

    // Reads a PNG (or any format SDL2_image knows). Returns null and sets `error` on failure.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string& error);
    // Writes the pixels as a PNG, top row first as image files expect.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    std::uint32_t version_ = 0;
};

// Finds texture files by the path a material or sprite names: absolute, or relative to
// one of the search folders (the asset root first). Loads each file once.
class TextureLibrary final {
public:
    void AddSearchPath(std::filesystem::path folder) { searchPaths_.push_back(std::move(folder)); }
    const std::vector<std::filesystem::path>& SearchPaths() const { return searchPaths_; }

    // Null (and one warning per path) when the file is missing or unreadable.
    std::shared_ptr<const Texture> Get(const std::string& path);

private:
    std::vector<std::filesystem::path> searchPaths_;
    std::vector<std::pair<std::string, std::shared_ptr<const Texture>>> loaded_;
};

} // namespace engine

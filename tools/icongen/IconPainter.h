// tools/icongen/IconPainter.h
#pragma once

#include <cstdint>
#include <vector>

#include "CatalogueReader.h"

namespace icongen {

// Draws one catalogue icon: a rounded tile in a light tint of the entry's main colour,
// with the entry's primitives seen from the front, a little above and to the right,
// flat-shaded with a depth buffer and supersampled so the edges stay smooth.
class IconPainter final {
public:
    explicit IconPainter(int size = 128, int supersample = 4);

    int Size() const { return size_; }
    // RGBA, 8 bits a channel, rows top first; straight (not premultiplied) alpha.
    std::vector<std::uint8_t> Paint(const std::vector<Shape>& shapes) const;

private:
    struct Face {
        std::vector<Vec3> points; // world space
        Vec3 normal;              // outward, world space
        Rgba colour;
    };
    struct Canvas {
        int width = 0;
        std::vector<Rgba> colour; // premultiplied
        std::vector<float> depth;
    };

    static void AddFaces(const Shape& shape, std::vector<Face>& faces);
    void FillPolygon(Canvas& canvas, const std::vector<Vec3>& screen, Rgba colour,
                     bool writeDepth) const;
    void FillTile(Canvas& canvas, Rgba border, Rgba inside) const;

    int size_;
    int supersample_;
};

} // namespace icongen

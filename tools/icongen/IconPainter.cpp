/*
 * Renders a list of posed primitives as flat-shaded polygons over a rounded tile. Paint drives the
 * steps: FillTile lays the background, AddFaces turns shapes into world-space polygons, and those
 * facing the camera are fitted to the canvas and handed to FillPolygon. The canvas is supersample_
 * times larger than the icon on each side and is averaged down at the end. Colours on it are
 * premultiplied, and depth is measured towards the camera, so a larger value is nearer.
 */
#include "IconPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace icongen {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int RoundSegments = 32; // cylinders and the sphere's longitude
constexpr int SphereBands = 12;

// The view: the engine's world is left-handed (x right, y up, z forward) and the entries
// face +z, so a shopper in front looks down -z with -x on their right. The camera stands
// in front, above and to that right, so an icon shows the front, the top and one side.
const Vec3 ToCamera = Normalize({-0.55f, 0.5f, 1.0f});
const Vec3 ToLight = Normalize({0.35f, 1.0f, 0.6f});

struct View {
    Vec3 right, up;
};

// Builds the picture's axes from ToCamera. The cross product gives a right vector along (-1, 0,
// -0.55), so world -x runs to the right of the picture, and up is perpendicular to both it and the
// view direction.
View MakeView() {
    const Vec3 forward = ToCamera * -1.0f;
    const Vec3 right = Normalize(Cross({0, 1, 0}, forward));
    Vec3 up = Normalize(Cross(forward, right));
    if (up.y < 0) up = up * -1.0f;
    return {right, up};
}

Vec3 Centroid(const std::vector<Vec3>& points) {
    Vec3 sum;
    for (const Vec3& p : points) sum = sum + p;
    // The plain mean of the corners, which needs at least one point.
    return sum * (1.0f / float(points.size()));
}

// The polygon's own normal from its corners, robust to a repeated corner at a pole.
Vec3 PolygonNormal(const std::vector<Vec3>& points) {
    Vec3 n;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % points.size()];
        // Newell's sum: each edge adds a term built from the differences of its ends, so an edge
        // of no length adds nothing. The sign depends on the winding, which is why AddFaces
        // settles the direction afterwards.
        n = n +
            Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return Normalize(n);
}

// The absolute determinant of the axes, so a scale of (2, 1, 3) gives 6 whatever the rotation. It
// ignores the primitive's own dimensions and serves only to rank the parts by size.
float Volume(const Affine& pose) {
    return std::fabs(Dot(pose.ax, Cross(pose.ay, pose.az)));
}

} // namespace

IconPainter::IconPainter(int size, int supersample) : size_(size), supersample_(supersample) {}

void IconPainter::AddFaces(const Shape& shape, std::vector<Face>& faces) {
    const Affine& pose = shape.pose;
    const Vec3 centre = pose.Point({});
    // Corners are posed first and the normal is taken from the result, so uneven or mirrored scale
    // cannot skew it. The normal is then flipped where needed, which frees the callers below from
    // listing corners in a particular winding.
    auto add = [&](std::vector<Vec3> local, bool closed, Vec3 localNormal) {
        Face face;
        for (const Vec3& p : local) face.points.push_back(pose.Point(p));
        face.normal = PolygonNormal(face.points);
        // Closed solids face away from their centre; open sheets keep their side.
        const float side = closed ? Dot(face.normal, Centroid(face.points) - centre)
                                  : Dot(face.normal, pose.Direction(localNormal));
        if (side < 0) face.normal = face.normal * -1.0f;
        face.colour = shape.colour;
        faces.push_back(std::move(face));
    };

    switch (shape.primitive) {
    case Primitive::Cube:
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-0.5f, 0.5f}) {
                std::vector<Vec3> quad;
                const float corners[4][2] = {
                    {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
                for (const auto& c : corners) {
                    float v[3];
                    // The fixed axis holds the side's offset and the other two walk round the
                    // square. For axis 1 and sign 0.5, the corner (-0.5, 0.5) gives z = -0.5 and x
                    // = 0.5, a point on the top.
                    v[axis] = sign;
                    v[(axis + 1) % 3] = c[0];
                    v[(axis + 2) % 3] = c[1];
                    quad.push_back({v[0], v[1], v[2]});
                }
                add(quad, true, {});
            }
        break;
    // Both primitives become the same flat-ended solid of radius 0.5, running from y = -1 to 1: 32
    // side quads and two 32-cornered caps.
    case Primitive::Cylinder:
    case Primitive::Capsule: {
        std::vector<Vec3> top, bottom;
        for (int i = 0; i < RoundSegments; ++i) {
            const float a0 = 2 * Pi * float(i) / RoundSegments;
            const float a1 = 2 * Pi * float(i + 1) / RoundSegments;
            const Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)};
            const Vec3 p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
            add({p0 + Vec3{0, -1, 0}, p1 + Vec3{0, -1, 0}, p1 + Vec3{0, 1, 0}, p0 + Vec3{0, 1, 0}},
                true, {});
            top.push_back(p0 + Vec3{0, 1, 0});
            bottom.push_back(p0 + Vec3{0, -1, 0});
        }
        add(top, true, {});
        add(bottom, true, {});
        break;
    }
    case Primitive::Sphere:
        for (int band = 0; band < SphereBands; ++band) {
            // Latitude runs from -Pi/2 at the bottom pole to Pi/2 at the top in 12 equal steps.
            const float t0 = Pi * float(band) / SphereBands - Pi / 2;
            const float t1 = Pi * float(band + 1) / SphereBands - Pi / 2;
            for (int i = 0; i < RoundSegments; ++i) {
                const float a0 = 2 * Pi * float(i) / RoundSegments;
                const float a1 = 2 * Pi * float(i + 1) / RoundSegments;
                auto at = [](float t, float a) {
                    return Vec3{0.5f * std::cos(t) * std::cos(a), 0.5f * std::sin(t),
                                0.5f * std::cos(t) * std::sin(a)};
                };
                // In the first and last band two corners meet at the pole, so the quad is in
                // effect a triangle.
                add({at(t0, a0), at(t0, a1), at(t1, a1), at(t1, a0)}, true, {});
            }
        }
        break;
    case Primitive::Plane:
        // An open sheet 10 units across that faces local +y. It has a single face, so Paint drops
        // it when that side is turned from the camera.
        add({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, false, {0, 1, 0});
        break;
    case Primitive::Quad:
        // Faces local -z, so it shows only once its pose turns that side towards the camera.
        add({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, false,
            {0, 0, -1});
        break;
    }
}

void IconPainter::FillPolygon(Canvas& canvas, const std::vector<Vec3>& screen, Rgba colour,
                              bool writeDepth) const {
    // Signed area tells the winding, so the edge tests work for either order.
    float area = 0;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const Vec3& a = screen[i];
        const Vec3& b = screen[(i + 1) % screen.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the area in square canvas pixels; a polygon seen edge-on has nothing to
    // fill.
    if (std::fabs(area) < 1e-6f) return;
    const float winding = area > 0 ? 1.0f : -1.0f;

    // Depth across the polygon's plane, from its first three distinct corners.
    Vec3 planeNormal;
    // The depth formula divides by the normal's z, so corners in line with the first two are
    // passed over until one spans a usable plane.
    for (std::size_t i = 2; i < screen.size() && std::fabs(planeNormal.z) < 1e-9f; ++i)
        planeNormal = Cross(screen[1] - screen[0], screen[i] - screen[0]);
    if (std::fabs(planeNormal.z) < 1e-9f) return;

    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vec3& p : screen) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int width = canvas.width;
    // Clamping the bounding box to the canvas keeps the buffer index below in range; both ends are
    // inclusive.
    const int x0 = std::max(0, int(std::floor(minX))),
              x1 = std::min(width - 1, int(std::ceil(maxX)));
    const int y0 = std::max(0, int(std::floor(minY))),
              y1 = std::min(width - 1, int(std::ceil(maxY)));
    const Rgba premultiplied{colour.r * colour.a, colour.g * colour.a, colour.b * colour.a,
                             colour.a};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            bool inside = true;
            for (std::size_t i = 0; i < screen.size() && inside; ++i) {
                const Vec3& a = screen[i];
                const Vec3& b = screen[(i + 1) % screen.size()];
                // The point must lie on the inner side of every edge, which holds for convex
                // polygons only, as all those from AddFaces are. Accepting zero includes points on
                // an edge, so neighbouring faces leave no gap between them.
                inside = winding * ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) >= 0;
            }
            if (!inside) continue;
            // Solves the plane equation for z at the pixel centre. With a normal of (1, 0, 2) and
            // a first corner at depth 10, a pixel 4 to its right gets 10 - 4 / 2 = 8.
            const float depth = screen[0].z - (planeNormal.x * (px - screen[0].x) +
                                               planeNormal.y * (py - screen[0].y)) /
                                                  planeNormal.z;
            const std::size_t index = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // An equal depth passes, so of two coplanar faces the one drawn later wins.
            if (depth < canvas.depth[index]) continue;
            Rgba& out = canvas.colour[index];
            out = {
                premultiplied.r + out.r * (1 - colour.a), premultiplied.g + out.g * (1 - colour.a),
                premultiplied.b + out.b * (1 - colour.a), premultiplied.a + out.a * (1 - colour.a)};
            // See-through faces are tested against the depth but do not store theirs, so one pane
            // never hides another.
            if (writeDepth) canvas.depth[index] = depth;
        }
}

void IconPainter::FillTile(Canvas& canvas, Rgba border, Rgba inside) const {
    const float size = float(canvas.width);
    const float radius = size * 0.2f;
    // Sizes here are in final pixels times the supersampling: at 4 samples a side, the 2.5 pixel
    // border is 10 canvas pixels and the margin below is 8.
    const float borderWidth = float(supersample_) * 2.5f;
    auto roundedDistance = [&](float px, float py, float inset) {
        // Signed distance to a rounded square inset from the canvas edge; negative inside.
        const float half = size / 2 - inset;
        // The corner radius shrinks by half the inset. On a 512 canvas it is 102.4 at the edge,
        // 98.4 at the margin and 93.4 inside the border.
        const float r = radius - inset * 0.5f;
        const float qx = std::fabs(px - size / 2) - (half - r);
        const float qy = std::fabs(py - size / 2) - (half - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
    const float margin = float(supersample_) * 2;
    for (int y = 0; y < canvas.width; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            Rgba& out = canvas.colour[std::size_t(y) * std::size_t(canvas.width) + std::size_t(x)];
            if (roundedDistance(px, py, margin) > 0) continue;
            const Rgba c = roundedDistance(px, py, margin + borderWidth) > 0 ? border : inside;
            // Alpha is forced to 1, so the straight colour is also the premultiplied one the
            // canvas expects.
            out = {c.r, c.g, c.b, 1};
        }
}

std::vector<std::uint8_t> IconPainter::Paint(const std::vector<Shape>& shapes) const {
    const int width = size_ * supersample_;
    Canvas canvas;
    canvas.width = width;
    canvas.colour.assign(std::size_t(width) * std::size_t(width), Rgba{0, 0, 0, 0});
    canvas.depth.assign(canvas.colour.size(), -std::numeric_limits<float>::infinity());

    // The tile takes the colour of the entry's biggest part, washed out toward white.
    Rgba main{0.7f, 0.7f, 0.7f, 1};
    // Starting below zero lets a part flattened to no volume still count. The strict comparison
    // keeps the first of equal parts, and the grey stays if no part is opaque enough.
    float biggest = -1;
    for (const Shape& shape : shapes)
        if (shape.colour.a > 0.9f && Volume(shape.pose) > biggest) {
            biggest = Volume(shape.pose);
            main = shape.colour;
        }
    const Rgba white{1, 1, 1, 1};
    // The border keeps more of the main colour than the inside: a channel of 0.7 becomes 0.835 and
    // 0.946.
    FillTile(canvas, Mix(main, white, 0.45f), Mix(main, white, 0.82f));

    std::vector<Face> faces;
    for (const Shape& shape : shapes) AddFaces(shape, faces);
    // Removing faces that point away or lie edge-on also keeps them out of the fit below. For
    // glass it means that only the near walls are blended.
    std::erase_if(faces, [](const Face& f) { return Dot(f.normal, ToCamera) <= 0; });
    // An empty result tells the caller that nothing could be seen; main stops with an error on it.
    if (faces.empty()) return {};

    const View view = MakeView();
    // There is no perspective: x and y are plain projections on the view axes, and z is the
    // position along ToCamera.
    auto project = [&](const Vec3& p) {
        return Vec3{Dot(p, view.right), Dot(p, view.up), Dot(p, ToCamera)};
    };
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Face& face : faces)
        for (const Vec3& p : face.points) {
            const Vec3 s = project(p);
            minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
        }
    const float extent = std::max({maxX - minX, maxY - minY, 1e-6f});
    // The longer side of the visible shapes fills 68% of the canvas. At width 512 and an extent of
    // 2 units, that is about 174 canvas pixels a unit. The floor of 1e-6 on the extent avoids a
    // division by zero.
    const float scale = float(width) * 0.68f / extent;
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    auto toPixels = [&](const Vec3& p) {
        const Vec3 s = project(p);
        // The vertical term is subtracted because rows grow downwards while the view's up grows
        // upwards. Depth takes the same scale as x and y.
        return Vec3{float(width) / 2 + (s.x - cx) * scale, float(width) / 2 - (s.y - cy) * scale,
                    s.z * scale};
    };

    // Opaque faces with the depth buffer; see-through ones (glass) after, far to near.
    std::stable_sort(faces.begin(), faces.end(), [&](const Face& a, const Face& b) {
        const bool aClear = a.colour.a < 0.99f, bClear = b.colour.a < 0.99f;
        if (aClear != bClear) return !aClear;
        // Two opaque faces compare as equal, so the stable sort leaves them in shape order. Among
        // see-through faces, the smaller value along ToCamera is farther and comes first, as
        // blending needs.
        return aClear && Dot(Centroid(a.points), ToCamera) < Dot(Centroid(b.points), ToCamera);
    });
    for (const Face& face : faces) {
        // Brightness runs from 0.6 for faces turned away from the light to 1.0 for those facing it
        // squarely.
        const float light = 0.6f + 0.4f * std::max(0.0f, Dot(face.normal, ToLight));
        const Rgba shaded{std::min(1.0f, face.colour.r * light),
                          std::min(1.0f, face.colour.g * light),
                          std::min(1.0f, face.colour.b * light), face.colour.a};
        std::vector<Vec3> screen;
        for (const Vec3& p : face.points) screen.push_back(toPixels(p));
        // This limit must match the one in the sort, or a face that stores depth could be drawn
        // among the blended ones.
        FillPolygon(canvas, screen, shaded, shaded.a >= 0.99f);
    }

    // Down to the final size: the mean of each block, back to straight alpha.
    std::vector<std::uint8_t> pixels(std::size_t(size_) * std::size_t(size_) * 4);
    const float samples = float(supersample_ * supersample_);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < supersample_; ++sy)
                for (int sx = 0; sx < supersample_; ++sx) {
                    const Rgba& c =
                        canvas.colour[std::size_t(y * supersample_ + sy) * std::size_t(width) +
                                      std::size_t(x * supersample_ + sx)];
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            const float alpha = sum.a / samples;
            // Colours are divided by the summed alpha, not the sample count, so empty samples do
            // not darken an edge. One opaque red sample among four gives full red with alpha 0.25,
            // stored as 64.
            const float unpremultiply = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            auto byte = [](float v) {
                return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            std::uint8_t* out = &pixels[(std::size_t(y) * std::size_t(size_) + std::size_t(x)) * 4];
            out[0] = byte(sum.r * unpremultiply);
            out[1] = byte(sum.g * unpremultiply);
            out[2] = byte(sum.b * unpremultiply);
            out[3] = byte(alpha);
        }
    return pixels;
}

} // namespace icongen

/*
 * Builds each shape as a closure that maps a point to its signed distance. Combining functions
 * capture their operands by value and call them only when a point is evaluated, so a shape can
 * outlive the ones it was built from.
 */
#include "tools/art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Korvane::Art {
namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

Shape Circle(Point center, float radius) {
    return [=](Point p) { return Length(p.x - center.x, p.y - center.y) - radius; };
}

Shape RoundBox(Point center, Point half, float radius) {
    return [=](Point p) {
        // Measured from the box shrunk by radius. With half 10 by 10 and radius 2, a point 13
        // right of the center gives qx 5 and qy -8, so the distance is 5 + 0 - 2 = 3.
        const float qx = std::fabs(p.x - center.x) - half.x + radius;
        const float qy = std::fabs(p.y - center.y) - half.y + radius;
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
               radius;
    };
}

Shape Ring(Point center, float radius, float width) {
    return [=](Point p) {
        return std::fabs(Length(p.x - center.x, p.y - center.y) - radius) - width / 2;
    };
}

Shape Segment(Point a, Point b, float radius) {
    return [=](Point p) {
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float wx = p.x - a.x, wy = p.y - a.y;
        // Clamping t to the ends of the stroke is what makes them round.
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return Length(wx - ex * t, wy - ey * t) - radius;
    };
}

Shape Polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](Point p) {
        const size_t n = corners.size();
        float best = 1e30f;
        bool inside = false;
        // j trails i and starts at the last corner, so the closing edge is included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = corners[i];
            const Point& b = corners[j];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = p.x - a.x, wy = p.y - a.y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, Length(wx - ex * t, wy - ey * t));
            // Even-odd crossing of a ray towards +x.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape Below(float y) {
    return [=](Point p) { return y - p.y; };
}

Shape Above(float y) {
    return [=](Point p) { return p.y - y; };
}

Shape Union(Shape a, Shape b) {
    return [=](Point p) { return std::min(a(p), b(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](Point p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape cut) {
    // Negating cut swaps its inside and outside.
    return [=](Point p) { return std::max(a(p), -cut(p)); };
}

Shape Placed(Shape local, Point at, float scale, bool mirrored) {
    return [=](Point p) {
        // The point is divided by scale and the result multiplied back to stay in pixels: at scale
        // 2, a local circle of radius 5 seen from 14 away gives (7 - 5) * 2 = 4.
        const float x = (p.x - at.x) / scale;
        return local({mirrored ? -x : x, (p.y - at.y) / scale}) * scale;
    };
}

}  // namespace Korvane::Art

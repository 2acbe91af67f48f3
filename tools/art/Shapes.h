#pragma once
// Signed distance shapes for the flat pictures: negative inside, in pixels, so one pixel of
// distance is one pixel of anti-aliased edge. Combine them with Union, Intersect, Subtract.
#include <functional>
#include <vector>

namespace Korvane::Art {

struct Point {
    float x = 0;  ///< pixels, left to right
    float y = 0;  ///< pixels, top to bottom
};

using Shape = std::function<float(Point)>;

Shape Circle(Point center, float radius);
/// A box of half sizes `half` with corners rounded by `radius`.
Shape RoundBox(Point center, Point half, float radius);
/// A ring along the circle of `radius`, `width` wide.
Shape Ring(Point center, float radius, float width);
/// A stroke from a to b with round ends, `radius` thick on each side.
Shape Segment(Point a, Point b, float radius);
/// Any simple polygon, corners in order.
Shape Polygon(std::vector<Point> corners);
/// Everything below the horizontal line at y (larger y), or above it.
Shape Below(float y);
Shape Above(float y);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape cut);
/// A shape drawn around the origin, moved to `at`, scaled, and mirrored left to right.
Shape Placed(Shape local, Point at, float scale, bool mirrored);

}  // namespace Korvane::Art

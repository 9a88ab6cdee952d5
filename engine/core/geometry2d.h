#pragma once
// Small 2D geometry helpers: closest point on a segment, point in polygon, triangulation.
#include <vector>

#include "engine/core/ground.h"

namespace zk::engine {

V2 closest_point_on_segment(V2 p, V2 a, V2 b);
bool point_in_polygon(V2 p, const std::vector<V2>& poly);
double polygon_area(const std::vector<V2>& poly);  // signed: positive when counter-clockwise
// Ear-clipping triangulation of a simple polygon (either winding). Returns indices into poly,
// three per triangle; empty when the polygon is degenerate or cannot be triangulated.
std::vector<int> triangulate_polygon(const std::vector<V2>& poly);
// Sutherland-Hodgman clip of a polygon against a convex clip polygon (counter-clockwise).
std::vector<V2> clip_polygon(const std::vector<V2>& subject, const std::vector<V2>& convex_clip);

}  // namespace zk::engine

#pragma once
// The axes a shake may move an object along.
namespace Korvane {

enum class Axis { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, ALL = 6 };

}  // namespace Korvane

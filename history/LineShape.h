#pragma once
// How a line series joins its points.

enum class LineShape {
    straight,
    stepped,
    horizontalBezier,
};

#pragma once
// The mark drawn before a series' label in a chart legend.

enum class LegendSymbol {
    none,
    circle,
};

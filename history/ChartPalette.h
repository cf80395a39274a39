#pragma once
// The opaque colours the history charts draw with.

#include <QColor>

struct ChartPalette {
    static QColor blue() { return QColor(21, 126, 251); }
    static QColor red() { return QColor(252, 97, 103); }
    static QColor orange() { return QColor(253, 148, 38); }
    static QColor green() { return QColor(83, 215, 105); }
    // The full-height background bars of the power chart.
    static QColor slate() { return QColor(116, 114, 128); }
};

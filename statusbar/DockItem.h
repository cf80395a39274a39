#pragma once
// One marked Dock tile: its frame on screen, the application's power figure and the level its
// mark shows (below 0.5 green, below 3 orange, otherwise red).

#include <QRectF>
#include <cstdint>

struct DockItem {
    enum class Level : std::uint8_t { green = 0, orange = 1, red = 2 };

    QRectF rect;
    double power = 0;
    Level level = Level::green;

    static Level levelOf(double power) {
        return power < 0.5 ? Level::green : power < 3 ? Level::orange : Level::red;
    }

    bool operator==(const DockItem&) const = default;
};

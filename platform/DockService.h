#pragma once
// The desktop's dock or taskbar as the accessibility service shows it: which running applications
// are docks, the list of a dock's tiles, each tile's frame on screen and the application it stands
// for, and a watch on that list's changes. The tile list and the tiles are handles into the
// dock's accessible tree; every read may fail (the dock ended, or does not answer).

#include "platform/DockElement.h"
#include "platform/DockObserver.h"
#include "platform/RunningApplication.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DockService {
public:
    virtual ~DockService() = default;

    // Whether the running application is a dock whose tiles can be read here.
    virtual bool isDock(const RunningApplication& application) const = 0;
    // The dock process's list of application tiles; nullopt when it shows none.
    virtual std::optional<DockElement> tileList(qint64 pid) = 0;
    // Screen coordinates.
    virtual std::optional<QRectF> frame(const DockElement& element) = 0;
    virtual std::optional<QList<DockElement>> children(const DockElement& element) = 0;
    // The application a tile stands for, as the dock names it: its desktop id or its desktop
    // entry's name (a taskbar names a window button by the window's title).
    virtual std::optional<QString> application(const DockElement& tile) = 0;
    // Calls `changed` on the main thread whenever tiles of the list are added, removed or moved,
    // until the observer is destroyed; null when no watch can be set.
    virtual std::unique_ptr<DockObserver> observe(const DockElement& list, std::function<void()> changed) = 0;
};

#pragma once
// A scripted dock tree: tests place docks (processes launched in the workspace with the dock's
// bundle identifier), give each a tile list with a frame and tiles, make reads fail, and fire the
// change a watching observer hears. The list is the first child of the dock's tree, as docks
// that show their tiles present it.

#include "platform/DockService.h"

#include <QHash>
#include <memory>
#include <vector>

class SimDockService : public DockService {
public:
    static constexpr const char* dockBundleIdentifier = "com.korvalen.sim.dock";

    struct Tile {
        QRectF frame;
        // What the tile names its application by; a failing tile cannot be read.
        QString application;
        bool failing = false;
    };

    bool isDock(const RunningApplication& application) const override;
    std::optional<DockElement> tileList(qint64 pid) override;
    std::optional<QRectF> frame(const DockElement& element) override;
    std::optional<QList<DockElement>> children(const DockElement& element) override;
    std::optional<QString> application(const DockElement& tile) override;
    std::unique_ptr<DockObserver> observe(const DockElement& list, std::function<void()> changed) override;

    // The dock process `pid` shows a list with this frame and these tiles.
    void setDock(qint64 pid, const QRectF& listFrame, const QList<Tile>& tiles);
    // The process shows no list (a dock still starting, or without an accessible tree).
    void removeDock(qint64 pid);
    // Every read of the list's frame and children fails.
    void setListReadsFail(bool fail) { m_listReadsFail = fail; }
    // Calls the observers watching the dock `pid`, as a change of its tiles would.
    void fireChange(qint64 pid);

    // Observers alive, in all and on the dock `pid`, and how many were ever set.
    int observerCount() const;
    int observerCount(qint64 pid) const;
    int observersSet() const { return m_observersSet; }

private:
    struct Dock {
        QRectF frame;
        QList<Tile> tiles;
    };
    struct Watch {
        qint64 pid;
        std::function<void()> changed;
    };
    class Observer;

    const Dock* dockOf(const DockElement& element) const;

    QHash<qint64, Dock> m_docks;
    std::vector<std::weak_ptr<Watch>> m_watches;
    bool m_listReadsFail = false;
    int m_observersSet = 0;
};

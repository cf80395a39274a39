#pragma once
// The assistant window's content: while shown it is the Dock tracker's delegate, and it marks
// each reported tile with a circle in the tile's level colour at the tile's top right corner,
// resizing its window to cover the marks.

#include "statusbar/DockItemManagerDelegate.h"
#include "windows/ViewController.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <memory>

class CircleView;
class DockItemManager;
struct DockItem;

class AppHelperController : public ViewController, public DockItemManagerDelegate {
    Q_OBJECT
public:
    explicit AppHelperController(DockItemManager& tracker, QWidget* parent = nullptr);
    ~AppHelperController() override;

    void dockItemManagerDidUpdate(DockItemManager& manager) override;

    // Where the mark of a tile goes, in screen coordinates.
    static QRect markRect(const DockItem& item);
    static QColor colorOf(const DockItem& item);
    const QList<QPointer<CircleView>>& marks() const { return m_marks; }

protected:
    // Becomes the tracker's delegate while shown.
    void viewDidAppear() override;
    void viewDidDisappear() override;

private:
    DockItemManager& m_tracker;
    std::weak_ptr<const bool> m_trackerLifetime;
    QList<QPointer<CircleView>> m_marks;
};

#include "windows/AppHelperController.h"

#include "statusbar/DockItemManager.h"
#include "windows/CircleView.h"

#include <QRegion>
#include <cmath>

AppHelperController::AppHelperController(DockItemManager& tracker, QWidget* parent)
    : ViewController(parent)
    , m_tracker(tracker)
    , m_trackerLifetime(tracker.lifetime()) {
    setObjectName(QStringLiteral("AppHelper"));
    resize(1, 1);
}

AppHelperController::~AppHelperController() {
    viewDidDisappear();
}

void AppHelperController::viewDidAppear() {
    if (!m_trackerLifetime.expired())
        m_tracker.setDelegate(this);
}

void AppHelperController::viewDidDisappear() {
    if (!m_trackerLifetime.expired() && m_tracker.delegate() == this)
        m_tracker.setDelegate(nullptr);
}

QRect AppHelperController::markRect(const DockItem& item) {
    // A badge a quarter of the tile across, inside the tile's top right corner.
    const QRectF tile = item.rect;
    const int side = std::max(8, int(std::lround(std::min(tile.width(), tile.height()) / 4.0)));
    const int inset = std::max(1, side / 4);
    return QRect(int(std::lround(tile.right())) - side - inset, int(std::lround(tile.top())) + inset, side,
                 side);
}

QColor AppHelperController::colorOf(const DockItem& item) {
    switch (item.level) {
    case DockItem::Level::green:
        return QColor(83, 215, 105);
    case DockItem::Level::orange:
        return QColor(253, 148, 38);
    case DockItem::Level::red:
        return QColor(224, 65, 71);
    }
    return QColor(83, 215, 105);
}

void AppHelperController::dockItemManagerDidUpdate(DockItemManager& manager) {
    for (const QPointer<CircleView>& mark : m_marks)
        delete mark.data();
    m_marks.clear();

    QRect covered;
    for (const DockItem& item : manager.dockItemList())
        covered |= markRect(item);
    if (covered.isEmpty()) {
        // Nothing to mark: a pixel out of sight, still shown so that it stays the delegate.
        setGeometry(-1, -1, 1, 1);
        setMask(QRegion(0, 0, 1, 1));
        return;
    }
    setGeometry(covered);
    // Only the marks are part of the window: without a compositor a translucent window would
    // cover the Dock between them.
    QRegion shape;
    for (const DockItem& item : manager.dockItemList()) {
        const QRect place = markRect(item).translated(-covered.topLeft());
        auto* mark = new CircleView(this);
        mark->setObjectName(QStringLiteral("mark"));
        mark->setColor(colorOf(item));
        mark->setGeometry(place);
        mark->show();
        m_marks.append(mark);
        shape |= QRegion(place, QRegion::Ellipse);
    }
    setMask(shape);
}

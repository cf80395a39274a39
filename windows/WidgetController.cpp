/*
 * Shows the charge in a small window of fixed height and remembers where the user puts it. While
 * the widget is shown, battery and energy notifications lead through onMainThread to updateCharge,
 * which takes a new reading, sets the text and plug, and fits the width. Each appearance first
 * restores the saved position; after that, moves of the visible window are written back to the
 * defaults. The defaults, notification centre and queues are held by reference and must outlive
 * the widget.
 */
#include "windows/WidgetController.h"

#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "foundation/Localization.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "windows/Box.h"
#include "windows/ImageView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
constexpr int minimumWidgetWidth = 188;
constexpr int widgetHeight = 46;
} // namespace

WidgetController::WidgetController(UserDefaults& defaults, NotificationCenter& center, QueueManager& queues,
                                   ReadingSource reading, QWidget* parent)
    : ViewController(parent)
    , m_defaults(defaults)
    , m_center(center)
    , m_queues(queues)
    , m_reading(std::move(reading)) {
    setObjectName(QStringLiteral("Widget"));
    setWindowTitle(QStringLiteral("Korvalen"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_box = new Box(this);
    m_box->setObjectName(QStringLiteral("box"));
    outer->addWidget(m_box);

    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(14, 8, 16, 8);
    row->setSpacing(6);
    m_imageView = new ImageView(m_box);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setImage(QIcon(QStringLiteral(":/images/widgetPlug.svg")));
    m_imageView->setFixedSize(22, 22);
    m_imageView->hide();
    row->addWidget(m_imageView);
    m_stateOfChargeValue = new QLabel(m_box);
    m_stateOfChargeValue->setObjectName(QStringLiteral("stateOfChargeValue"));
    QFont font = m_stateOfChargeValue->font();
    font.setPointSizeF(font.pointSizeF() * 1.35);
    font.setWeight(QFont::DemiBold);
    m_stateOfChargeValue->setFont(font);
    m_stateOfChargeValue->setAlignment(Qt::AlignCenter);
    // An empty reading gives "---()", which stands until the first updateCharge.
    m_stateOfChargeValue->setText(chargeText({}));
    row->addWidget(m_stateOfChargeValue, 1);
    setFixedSize(minimumWidgetWidth, widgetHeight);
}

// Work queued by onMainThread may run after this point: the cleared flag stops it at first, and
// the expired pointer once the members are gone.
WidgetController::~WidgetController() {
    *m_alive = false;
    // The widget can be destroyed while still shown, without viewWillDisappear having run, so its
    // observers are dropped here as well.
    m_center.removeObserver(this);
}

// Rounds to a whole percentage: 84.6 with "2:30" gives "85% (2:30)". The space belongs to the
// percentage part, so the dashes are followed directly by the bracket. When fully charged, the
// time is ignored.
QString WidgetController::chargeText(const Reading& reading) {
    const QString percent = reading.percent
                                ? QString::number(std::lround(*reading.percent)) + QStringLiteral("% ")
                                : QStringLiteral("---");
    const QString time = reading.isFullyCharged ? Localization::text("Charged") : reading.timeRemaining;
    return percent + QLatin1Char('(') + time + QLatin1Char(')');
}

void WidgetController::updateCharge() {
    // No source and a source without a reading are treated alike: dashes for the text and a hidden
    // plug.
    const std::optional<Reading> reading = m_reading ? m_reading() : std::nullopt;
    m_stateOfChargeValue->setText(chargeText(reading.value_or(Reading{})));
    m_imageView->setVisible(reading && reading->isExternalPower);
    // Wide enough for the text in any language, never narrower than the usual width.
    layout()->activate();
    // The layout is activated first so that its hint takes in the new text and the plug. A hint of
    // 150 gives a width of 188, one of 230 gives 230.
    setFixedSize(std::max(minimumWidgetWidth, layout()->sizeHint().width()), widgetHeight);
}

// Runs the work at once when already on the main thread, else queues it. Widgets may be touched on
// the main thread only.
void WidgetController::onMainThread(std::function<void()> work) {
    if (MainQueue::isMainThread()) {
        work();
        return;
    }
    // The queued work holds the flag weakly and tests it just before running, since the widget may
    // be destroyed while the work waits.
    std::weak_ptr<bool> alive = m_alive;
    m_queues.mainAsync([alive, work = std::move(work)] {
        if (auto flag = alive.lock(); flag && *flag)
            work();
    });
}

void WidgetController::viewWillAppear() {
    if (!m_isObserving) {
        m_isObserving = true;
        m_center.addObserver(this, QString::fromLatin1(BatteryService::didUpdateNotification),
                             [this](const Notification&) { onMainThread([this] { updateCharge(); }); });
        // The sampler posts from whichever thread finished the sample.
        m_center.addObserver(this, QString::fromLatin1(EnergyService::statisticsDataDidUpdateNotification),
                             [this](const Notification&) { onMainThread([this] { updateCharge(); }); });
    }
    restorePosition();
    updateCharge();
}

void WidgetController::viewWillDisappear() {
    // Both observers go, or the next appearance would observe the statistics twice.
    m_center.removeObserver(this, QString::fromLatin1(BatteryService::didUpdateNotification));
    m_center.removeObserver(this, QString::fromLatin1(EnergyService::statisticsDataDidUpdateNotification));
    m_isObserving = false;
}

void WidgetController::moveEvent(QMoveEvent* event) {
    ViewController::moveEvent(event);
    // Moves made before the first restorePosition, such as the window's initial placement, would
    // otherwise overwrite the saved position.
    if (m_isPlaced && isVisible())
        savePosition();
}

void WidgetController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    // The window is the box's rounded shape: without a compositor its translucent corners would
    // show as dark squares.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Box::cornerRadius, Box::cornerRadius);
    // The mask does not follow the window's size by itself, and updateCharge changes the width
    // with the text, so it is rebuilt on each resize.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

QString WidgetController::positionText(const QPoint& origin) {
    return QStringLiteral("{%1, %2}").arg(origin.x()).arg(origin.y());
}

std::optional<QPoint> WidgetController::pointFromText(const QString& text) {
    // Accepts signs, decimals and spaces around the numbers: "{12.5, -3}" is read as the point 13,
    // -3. Built once and kept for later calls.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*\{\s*([-+]?\d+(?:\.\d*)?)\s*,\s*([-+]?\d+(?:\.\d*)?)\s*\}\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double x = match.captured(1).toDouble();
    const double y = match.captured(2).toDouble();
    // Far beyond any desktop: not a position this widget saved.
    if (std::abs(x) > 1e6 || std::abs(y) > 1e6)
        return std::nullopt;
    // The limit above also ensures that the rounded values fit an int.
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

void WidgetController::savePosition() {
    m_defaults.set(widgetWindowPosition, positionText(pos()));
    m_defaults.synchronize();
}

// A window at 2000, 100 of 188 by 46, with one screen of 1920 by 1080 at 0, 0, overlaps nothing
// and is moved to 1732, 100, its right edge on the screen's last column.
QRect WidgetController::placeOnScreens(const QRect& frame, const QList<QRect>& screens) {
    // Past this test there is at least one screen, so the search below always sets nearest.
    if (screens.isEmpty())
        return frame;
    // Any overlap is enough to leave the frame alone, even if most of it lies off the screen.
    for (const QRect& screen : screens)
        if (screen.intersects(frame))
            return frame;
    const QPoint centre = frame.center();
    const QRect* nearest = nullptr;
    qint64 best = 0;
    for (const QRect& screen : screens) {
        // Each distance is 0 while the centre lies within the screen's span on that axis. In 64
        // bits, since the square of 50000 already overflows an int.
        const qint64 dx =
            std::max({qint64(screen.left()) - centre.x(), qint64(0), qint64(centre.x()) - screen.right()});
        const qint64 dy =
            std::max({qint64(screen.top()) - centre.y(), qint64(0), qint64(centre.y()) - screen.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        // The strict comparison lets the earlier screen in the list win a tie.
        if (!nearest || distance < best) {
            nearest = &screen;
            best = distance;
        }
    }
    QRect placed = frame;
    // QRect's right() is the last column inside, hence the + 1. The inner max keeps the upper
    // bound from falling below the lower, which std::clamp does not allow; a frame wider than the
    // screen is set at its left edge.
    placed.moveLeft(std::clamp(frame.left(), nearest->left(),
                               std::max(nearest->left(), nearest->right() - frame.width() + 1)));
    placed.moveTop(std::clamp(frame.top(), nearest->top(),
                              std::max(nearest->top(), nearest->bottom() - frame.height() + 1)));
    return placed;
}

void WidgetController::restorePosition() {
    const auto saved = m_defaults.stringForKey(widgetWindowPosition);
    const auto origin = saved ? pointFromText(*saved) : std::nullopt;
    // With nothing saved, or text that cannot be read, the window stays where it is.
    if (origin) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        move(placeOnScreens(QRect(*origin, size()), screens).topLeft());
    }
    // Set even when nothing was restored, so that the user's first move is saved, and after the
    // move above, so that the first restore does not save itself.
    m_isPlaced = true;
}

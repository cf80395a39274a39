#pragma once
// The desktop widget's content and window: the battery charge with the time remaining, and a
// plug while on external power. It follows the battery reader while shown, and keeps the
// window's position under "widgetWindowPosition" as "{x, y}" (screen coordinates of its top
// left corner); a saved position off every screen is brought back onto the nearest one.

#include "windows/ViewController.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Box;
class ImageView;
class NotificationCenter;
class QLabel;
class QueueManager;
class UserDefaults;

class WidgetController : public ViewController {
    Q_OBJECT
public:
    static constexpr const char* widgetWindowPositionKey = "widgetWindowPosition";

    struct Reading {
        std::optional<double> percent;
        QString timeRemaining;
        bool isFullyCharged = false;
        bool isExternalPower = false;
    };
    // nullopt without a battery reader.
    using ReadingSource = std::function<std::optional<Reading>()>;

    WidgetController(UserDefaults& defaults, NotificationCenter& center, QueueManager& queues,
                     ReadingSource reading, QWidget* parent = nullptr);
    ~WidgetController() override;

    const QString widgetWindowPosition = QString::fromLatin1(widgetWindowPositionKey);

    void updateCharge();
    void savePosition();
    void restorePosition();

    // "85% (2:30)", "100% (Charged)", "---(2:30)" without a percentage.
    static QString chargeText(const Reading& reading);
    static QString positionText(const QPoint& origin);
    // nullopt for text that is not "{x, y}".
    static std::optional<QPoint> pointFromText(const QString& text);
    // The frame unchanged when it overlaps a screen, else moved inside the nearest screen.
    static QRect placeOnScreens(const QRect& frame, const QList<QRect>& screens);

    ImageView* imageView() const { return m_imageView; }
    QLabel* stateOfChargeValue() const { return m_stateOfChargeValue; }

protected:
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onMainThread(std::function<void()> work);

    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    QueueManager& m_queues;
    ReadingSource m_reading;
    Box* m_box = nullptr;
    ImageView* m_imageView = nullptr;
    QLabel* m_stateOfChargeValue = nullptr;
    bool m_isObserving = false;
    // Moves are saved only once the saved position has been restored.
    bool m_isPlaced = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

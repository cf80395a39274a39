#pragma once
// A watch on one dock's accessible tree over the accessibility bus: AT-SPI's children-changed,
// bounds-changed and showing-state events sent by the dock's bus name call the callback;
// destroying the watch disconnects it.

#include "platform/DockObserver.h"

#include <QDBusConnection>
#include <QObject>
#include <functional>

class QDBusMessage;

class AtspiDockObserver : public QObject, public DockObserver {
    Q_OBJECT
public:
    static constexpr const char* eventInterface = "org.a11y.atspi.Event.Object";

    AtspiDockObserver(QDBusConnection bus, QString service, std::function<void()> changed);
    ~AtspiDockObserver() override;

    // Whether both events are connected.
    bool isConnected() const { return m_connected; }

private slots:
    void eventReceived(const QDBusMessage& message);

private:
    QDBusConnection m_bus;
    QString m_service;
    std::function<void()> m_changed;
    bool m_connected = false;
};

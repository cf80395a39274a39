#pragma once
// Hands the system's sleep and wake messages to a delegate, and lets the system sleep once the
// delegate has handled them.

#include <QObject>
#include <memory>

class SystemPower;
class WTPowerManagementDelegate;

class WTPowerManagement : public QObject {
    Q_OBJECT
public:
    // The application's instance over the platform's system power, made on the first call from
    // the main thread; null when registering failed (a later call tries again).
    static WTPowerManagement* shared();
    // Null when registering for the power messages failed.
    static std::unique_ptr<WTPowerManagement> create(SystemPower& power);

    std::shared_ptr<WTPowerManagementDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<WTPowerManagementDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

private:
    explicit WTPowerManagement(SystemPower& power);
    void canSystemSleep();
    void systemWillSleep();
    void systemHasPoweredOn();

    SystemPower& m_power;
    std::shared_ptr<WTPowerManagementDelegate> m_delegate;
};

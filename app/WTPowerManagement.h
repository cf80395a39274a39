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
    // The instance that the composition root installed; null installs "none", for a system whose
    // power messages could not be registered for.
    static WTPowerManagement* shared();
    static void setShared(WTPowerManagement* instance);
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

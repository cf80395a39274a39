#pragma once
// The drop-down window's radio panel: Wi-Fi, Bluetooth and flight-mode buttons that show the
// radios' state and switch them.

#include <QIcon>
#include <QWidget>

class FlightModeControls;
class QToolButton;
class QueueManager;

class StatusBarFlightMode : public QWidget {
    Q_OBJECT
public:
    // Seconds a flight-mode change keeps the button from starting another.
    static constexpr double stateChangeSeconds = 1.0;

    StatusBarFlightMode(FlightModeControls& flightModeManager, QueueManager& queues,
                        QWidget* parent = nullptr);
    ~StatusBarFlightMode() override;

    QToolButton* wifiStateButton() const { return m_wifiStateButton; }
    QToolButton* bluetoothStateButton() const { return m_bluetoothStateButton; }
    QToolButton* flightModeStateButton() const { return m_flightModeStateButton; }
    // The name of the image each button shows now.
    QString imageName(QToolButton* button) const;

    void updateBluetoothButton();
    void updateWifiButton();
    void updateFlightModeButton();

    void wifiStateChange();
    void bluetoothStateChange();
    void flightModeStateChange();

private:
    void refreshRadio(QToolButton* button, QString (FlightModeControls::*reason)(),
                      bool (FlightModeControls::*poweredOn)(), const QString& onImage,
                      const QString& offImage);

    QToolButton* addButton(class QGridLayout* grid, int column, const char* objectName, const char* titleKey);
    void setImage(QToolButton* button, const QString& name);

    FlightModeControls& m_flightModeManager;
    QueueManager& m_queues;
    QToolButton* m_wifiStateButton = nullptr;
    QToolButton* m_bluetoothStateButton = nullptr;
    QToolButton* m_flightModeStateButton = nullptr;
    // Lets completions that arrive after the panel has gone do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_pendingReads = 0; // main thread
};

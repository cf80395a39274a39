/*
 * Shows three radio buttons and turns clicks into requests to the flight-mode controls. The Wi-Fi
 * and Bluetooth states are read on a background queue and brought back to the main thread, where
 * the buttons change; the flight-mode state is read directly. After a toggle the state is read
 * again instead of being assumed. Callbacks hold a weak pointer to m_alive and check it before
 * they touch the panel, since they can arrive after it is destroyed.
 */
#include "statusbar/StatusBarFlightMode.h"

#include "foundation/Localization.h"
#include "foundation/QueueManager.h"
#include "statusbar/FlightModeControls.h"
#include "statusbar/SecondaryLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int buttonSize = 40;
const char* imageProperty = "imageName";
} // namespace

StatusBarFlightMode::StatusBarFlightMode(FlightModeControls& flightModeManager, QueueManager& queues,
                                         QWidget* parent)
    : QWidget(parent)
    , m_flightModeManager(flightModeManager)
    , m_queues(queues) {
    setObjectName(QStringLiteral("StatusBarFlightMode"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 8, 16, 8);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(2);
    m_wifiStateButton = addButton(grid, 0, "wifiStateButton", "Wi-Fi");
    m_bluetoothStateButton = addButton(grid, 1, "bluetoothStateButton", "Bluetooth");
    m_flightModeStateButton = addButton(grid, 2, "flightModeStateButton", "Flight Mode");
    connect(m_wifiStateButton, &QToolButton::clicked, this, &StatusBarFlightMode::wifiStateChange);
    connect(m_bluetoothStateButton, &QToolButton::clicked, this, &StatusBarFlightMode::bluetoothStateChange);
    connect(m_flightModeStateButton, &QToolButton::clicked, this,
            &StatusBarFlightMode::flightModeStateChange);
    // Placeholders only: the constructor does not ask the radios, so the real state shows after
    // the first call of the update methods.
    setImage(m_wifiStateButton, QStringLiteral("WifiDisabled"));
    setImage(m_bluetoothStateButton, QStringLiteral("BluetoothDisabled"));
    setImage(m_flightModeStateButton, QStringLiteral("FlightModeDisabled"));
}

// The empty databaseSync job waits behind the reads already on the serial queue, so none of them
// is still using the controls when the destructor returns. Their main-thread halves may run later;
// by then m_alive has been released and they do nothing.
StatusBarFlightMode::~StatusBarFlightMode() {
    *m_alive = false;
    // A read still queued uses the controls, which may go with this panel.
    if (m_pendingReads > 0)
        m_queues.databaseSync([] {});
}

QToolButton* StatusBarFlightMode::addButton(QGridLayout* grid, int column, const char* objectName,
                                            const char* titleKey) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setIconSize(QSize(buttonSize, buttonSize));
    button->setFixedSize(buttonSize + 4, buttonSize + 4);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    auto* caption = new SecondaryLabel(Localization::text(titleKey), this);
    caption->setAlignment(Qt::AlignCenter);
    QFont font = caption->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    caption->setFont(font);
    grid->addWidget(button, 0, column, Qt::AlignHCenter);
    grid->addWidget(caption, 1, column, Qt::AlignHCenter);
    return button;
}

void StatusBarFlightMode::setImage(QToolButton* button, const QString& name) {
    // A QIcon does not tell which image it was made from, so the name is kept on the button for
    // imageName to read back.
    button->setProperty(imageProperty, name);
    button->setIcon(QIcon(QStringLiteral(":/images/%1.svg").arg(name)));
}

QString StatusBarFlightMode::imageName(QToolButton* button) const {
    return button ? button->property(imageProperty).toString() : QString();
}

namespace {
// A radio that cannot be switched here is shown disabled, and says why when pointed at.
void showAvailability(QToolButton* button, const QString& reason) {
    // The reason does both jobs: an empty one enables the button and also clears an earlier
    // tooltip.
    button->setEnabled(reason.isEmpty());
    button->setToolTip(reason);
}
} // namespace

void StatusBarFlightMode::updateBluetoothButton() {
    refreshRadio(m_bluetoothStateButton, &FlightModeControls::bluetoothUnavailableReason,
                 &FlightModeControls::isBluetoothPoweredOn, QStringLiteral("BluetoothEnabled"),
                 QStringLiteral("BluetoothDisabled"));
}

void StatusBarFlightMode::updateWifiButton() {
    refreshRadio(m_wifiStateButton, &FlightModeControls::wifiUnavailableReason,
                 &FlightModeControls::isWiFiPoweredOn, QStringLiteral("WifiEnabled"),
                 QStringLiteral("WifiDisabled"));
}

// The member pointers let one method serve both radios. Both answers are fetched in the same
// background job, so availability and image change together on the main thread.
void StatusBarFlightMode::refreshRadio(QToolButton* button, QString (FlightModeControls::*reason)(),
                                       bool (FlightModeControls::*poweredOn)(), const QString& onImage,
                                       const QString& offImage) {
    // The radio services answer over D-Bus and may take seconds: they are asked on the serial
    // radio queue, and the button shows the answer when it comes.
    ++m_pendingReads;
    // The background half works through these copies and does not touch the panel's members;
    // `this` is used only in the main-thread half, after the check.
    FlightModeControls* controls = &m_flightModeManager;
    QueueManager* queues = &m_queues;
    const std::weak_ptr<bool> alive = m_alive;
    m_queues.databaseAsync([=, this] {
        const QString why = (controls->*reason)();
        const bool on = (controls->*poweredOn)();
        queues->mainAsync([=, this] {
            // The panel is destroyed on this same thread, so once the check passes it stays alive
            // for the rest of the job.
            if (!alive.lock())
                return;
            // Pairs with the increment in refreshRadio. It must stay on the main thread, because
            // the counter is a plain int that the destructor also reads.
            --m_pendingReads;
            showAvailability(button, why);
            setImage(button, on ? onImage : offImage);
        });
    });
}

void StatusBarFlightMode::updateFlightModeButton() {
    // Unlike the radios, this is asked on the calling thread, so the image is right as soon as the
    // method returns.
    setImage(m_flightModeStateButton, m_flightModeManager.isFlightMode()
                                          ? QStringLiteral("FlightModeEnabled")
                                          : QStringLiteral("FlightModeDisabled"));
}

void StatusBarFlightMode::wifiStateChange() {
    // The completion ignores whether anything changed and reads the radio again, so the button
    // shows the actual state after a failed toggle too.
    m_flightModeManager.toggleWiFi([this, alive = std::weak_ptr<bool>(m_alive)](bool) {
        if (alive.lock())
            updateWifiButton();
    });
}

void StatusBarFlightMode::bluetoothStateChange() {
    m_flightModeManager.toggleBluetooth([this, alive = std::weak_ptr<bool>(m_alive)](bool) {
        if (alive.lock())
            updateBluetoothButton();
    });
}

void StatusBarFlightMode::flightModeStateChange() {
    // A click during a running change is dropped, not queued; otherwise a quick double click would
    // switch flight mode on and straight off again.
    if (m_flightModeManager.isFlightModeStateChanging())
        return;
    m_flightModeManager.setFlightModeStateChanging(true);
    m_flightModeManager.setFlightMode(!m_flightModeManager.isFlightMode());
    FlightModeControls* manager = &m_flightModeManager;
    // finishStateChange is called even if the panel has gone in the meantime, so the change is
    // still completed; the panel's lifetime is checked only inside, before the refresh.
    m_queues.mainAsyncAfter(stateChangeSeconds, [this, manager, alive = std::weak_ptr<bool>(m_alive)] {
        // The manager outlives the panel; only the refresh needs the panel.
        manager->finishStateChange([this, alive] {
            if (!alive.lock())
                return;
            updateBluetoothButton();
            updateWifiButton();
            updateFlightModeButton();
        });
    });
}

#include "windows/SavePowerPrefController.h"

#include "foundation/Localization.h"
#include "foundation/UserDefaults.h"
#include "windows/PaneBuilder.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/SettingsBinder.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

SavePowerPrefController::SavePowerPrefController(const PreferencesEnvironment& environment,
                                                 SettingsBinder& binder, QWidget* parent)
    : ViewController(parent)
    , m_env(environment) {
    setObjectName(QStringLiteral("SavePowerPrefController"));
    QVBoxLayout* pane = PaneBuilder::paneLayout(this);
    auto check = [&](QVBoxLayout* column, const char* key, const char* text) {
        QCheckBox* box = PaneBuilder::checkBox(key, Localization::text(text), this);
        binder.bindCheckBox(box, QString::fromLatin1(key));
        column->addWidget(box);
        return box;
    };

    QVBoxLayout* radios = PaneBuilder::section(pane, Localization::text("When power saving is on"));
    check(radios, "isTurnWiFiOff", "Turn Wi-Fi off");
    auto dependent = [&](const char* key, const char* text, const char* onKey) {
        QCheckBox* box = PaneBuilder::checkBox(key, Localization::text(text), this);
        binder.bindCheckBox(box, QString::fromLatin1(key));
        binder.bindEnabled(box, QString::fromLatin1(onKey));
        radios->addLayout(PaneBuilder::indented(box));
    };
    dependent("isAskTurnOffWiFi", "Ask before turning Wi-Fi off", "isTurnWiFiOff");
    check(radios, "isTurnBluetoothOff", "Turn Bluetooth off");
    dependent("isAskTurnOffBluetooth", "Ask before turning Bluetooth off", "isTurnBluetoothOff");

    QCheckBox* reduce = check(radios, "isReduceTransparency", "Reduce transparency");
    connect(reduce, &QAbstractButton::clicked, this, [this, reduce] { changeReduceTransparency(reduce); });
    // Where the desktop has no such setting the switch stays hidden, with a word on why.
    if (m_env.defaults.boolForKey(QStringLiteral("isHideReduceTransparency"))) {
        reduce->hide();
        radios->addWidget(PaneBuilder::note(
            Localization::text("This desktop has no transparency setting for power saving to switch."),
            this));
    }
    pane->addStretch(1);
}

void SavePowerPrefController::viewWillAppear() {
    ViewController::viewWillAppear();
    m_env.trackSection(QStringLiteral("SavePower"));
    if (!m_env.isProcessTrusted(false)) {
        m_env.defaults.set(QStringLiteral("isReduceTransparency"), false);
        m_env.defaults.synchronize();
    }
}

void SavePowerPrefController::changeReduceTransparency(QAbstractButton* sender) {
    // Asks the system to prompt for the permission when it is missing; the answer is not used.
    if (sender && sender->isChecked())
        m_env.isProcessTrusted(true);
}

/*
 * Builds the pane once, in the constructor, and ties its check boxes and pop-up to preference keys
 * through the shared binder, so a plain setting needs no handler here. Each time the pane appears,
 * launch at login and the assistant setting are corrected against what the system reports. The two
 * clear buttons pass their work to the database queue.
 */
#include "windows/GeneralPrefController.h"

#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryManager.h"
#include "platform/LoginItemService.h"
#include "windows/DaysOfWeek.h"
#include "windows/PaneBuilder.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/SettingsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GeneralPrefController::GeneralPrefController(const PreferencesEnvironment& environment,
                                             SettingsBinder& binder, QWidget* parent)
    : ViewController(parent)
    , m_env(environment)
    , m_binder(binder) {
    setObjectName(QStringLiteral("GeneralPrefController"));
    // The order must stay Sunday first, because the history page's calendar reads
    // firstDayOfWeekIndex as Sunday 0 to Saturday 6.
    for (const DaysOfWeek day : DaysOfWeekCases::allCases)
        m_daysOfWeek.append(Localization::text(rawValue(day)));

    QVBoxLayout* pane = PaneBuilder::paneLayout(this);
    // The one key names the box and selects the setting it is bound to, so the two can't drift
    // apart.
    auto check = [&](QVBoxLayout* column, const char* key, const char* text) {
        QCheckBox* box = PaneBuilder::checkBox(key, Localization::text(text), this);
        m_binder.bindCheckBox(box, QString::fromLatin1(key));
        column->addWidget(box);
        return box;
    };

    QVBoxLayout* startup = PaneBuilder::section(pane, Localization::text("Start-up"));
    check(startup, "isLaunchOnStartup", "Launch Korvalen at login");
    check(startup, "isNotQuitApplication", "Keep running in the menu bar when the window is closed");
    check(startup, "isShowDockIcon", "Show Korvalen in the taskbar");

    QVBoxLayout* display = PaneBuilder::section(pane, Localization::text("Display"));
    check(display, "isReadOutRawBatteryData", "Show raw battery readings");
    check(display, "isShowWidget", "Show the desktop widget");
    QCheckBox* assistant = check(display, "isShowAssistant", "Mark energy-hungry apps in the taskbar");
    // Qt sends clicked for a user's click but not for setChecked, so a box updated from the stored
    // setting does not raise the permission alert.
    connect(assistant, &QAbstractButton::clicked, this,
            [this, assistant] { changeShowAssistant(assistant); });
    // Made without the helper above because it goes into an indented row and not straight into the
    // column.
    QCheckBox* always =
        PaneBuilder::checkBox("isAlwaysShowAssistant", Localization::text("Always show the marks"), this);
    m_binder.bindCheckBox(always, QStringLiteral("isAlwaysShowAssistant"));
    m_binder.bindEnabled(always, QStringLiteral("isShowAssistant"));
    display->addLayout(PaneBuilder::indented(always));

    QVBoxLayout* history = PaneBuilder::section(pane, Localization::text("History"));
    // Returns the button and not the box: the binder already serves the box, while the caller
    // still has to connect the button.
    auto withButton = [&](const char* key, const char* text, const char* buttonName, const char* buttonText) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        QCheckBox* box = PaneBuilder::checkBox(key, Localization::text(text), this);
        m_binder.bindCheckBox(box, QString::fromLatin1(key));
        row->addWidget(box);
        row->addStretch(1);
        QPushButton* button = PaneBuilder::button(buttonName, Localization::text(buttonText), this);
        row->addWidget(button);
        history->addLayout(row);
        return button;
    };
    QPushButton* clearHistory = withButton("isEnableHistoryLogging", "Record battery history",
                                           "clearHistoryLoggingData", "Clear History");
    QPushButton* clearUsage = withButton("isEnableBatteryUsageLogging", "Record the energy use of apps",
                                         "clearBatteryUsageData", "Clear Energy Use");
    PaneBuilder::sameWidth({clearHistory, clearUsage});
    connect(clearHistory, &QPushButton::clicked, this, [this] { clearHistoryLoggingData(); });
    connect(clearUsage, &QPushButton::clicked, this, [this] { clearBatteryUsageData(); });
    check(history, "is24HourTime", "Use 24-hour time");

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 4, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* firstDay = new QComboBox(this);
    firstDay->setObjectName(QStringLiteral("firstDayOfWeekIndex"));
    firstDay->addItems(m_daysOfWeek);
    m_binder.bindPopUp(firstDay, QStringLiteral("firstDayOfWeekIndex"));
    form->addRow(Localization::text("First day of the week:"), firstDay);
    history->addLayout(form);
    pane->addStretch(1);
}

void GeneralPrefController::viewWillAppear() {
    ViewController::viewWillAppear();
    m_env.trackSection(QStringLiteral("General"));
    // The system's state wins: the user may have changed the autostart entry elsewhere.
    if (m_env.loginItem) {
        const bool enabled = m_env.loginItem->isEnabled();
        // Written only on a difference. If the autostart entry was removed elsewhere, enabled is
        // false while the preference is true, so false is stored.
        if (enabled != m_env.pref.isLaunchOnStartup()) {
            m_env.defaults.set(QStringLiteral("isLaunchOnStartup"), enabled);
            m_env.defaults.synchronize();
        }
    }
    // The assistant depends on this permission, so without it the setting is stored as off each
    // time the pane appears.
    if (!m_env.isProcessTrusted(false)) {
        m_env.defaults.set(QStringLiteral("isShowAssistant"), false);
        m_env.defaults.synchronize();
    }
}

// Runs after a click on the assistant box and acts only when it was switched on. The setting is
// not taken back here; if the permission is still missing when the pane next appears,
// viewWillAppear stores false.
void GeneralPrefController::changeShowAssistant(QAbstractButton* sender) {
    if (!sender || !sender->isChecked())
        return;
    if (!m_env.isProcessTrusted(false) && m_env.showPermissionAlert)
        m_env.showPermissionAlert();
}

void GeneralPrefController::clearHistoryLoggingData() {
    // Looked up at each click; with no lookup function or no manager the click does nothing.
    HistoryManager* history = m_env.history ? m_env.history() : nullptr;
    if (history)
        m_env.queues.databaseAsync([history] { history->clearHistory(); });
}

// Takes the same route as clearHistoryLoggingData, with the same lifetime rule for the manager.
void GeneralPrefController::clearBatteryUsageData() {
    HistoryManager* history = m_env.history ? m_env.history() : nullptr;
    if (history)
        m_env.queues.databaseAsync([history] { history->clearBatteryUsage(); });
}

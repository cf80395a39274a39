#include "windows/StatusBarPanels.h"

#include "foundation/QueueManager.h"
#include "statusbar/StatusBarCpuUsageVC.h"
#include "statusbar/StatusBarFlightMode.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarMenu.h"
#include "statusbar/StatusBarVC.h"

#include <QLayout>

namespace {

void place(QWidget* panel, StatusBarMenu* menu, StatusBarMenu::Panel which) {
    QWidget* slot = menu->panelSlot(which);
    if (!slot || panel->parentWidget() == slot)
        return;
    slot->layout()->addWidget(panel);
    panel->show();
}

} // namespace

StatusBarPanels::StatusBarPanels(StatusBarManager& manager, PreferencesManager& pref,
                                 FlightModeControls& flightMode, QueueManager& queues,
                                 StatusBarVC::ReaderSource readerSource, EnergyService* sampler,
                                 Workspace* workspace, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_pref(pref)
    , m_flightMode(flightMode)
    , m_queues(queues)
    , m_readerSource(std::move(readerSource))
    , m_sampler(sampler)
    , m_workspace(workspace) {
    makeMissingPanels();
    connect(&manager, &StatusBarManager::batteryPanelNeedsUpdate, this, &StatusBarPanels::updateBatteryPanel);
    connect(&manager, &StatusBarManager::menuPanelsWillShow, this, &StatusBarPanels::updateRadioPanel);
    connect(&manager, &StatusBarManager::menuPanelsWillShow, this, &StatusBarPanels::updateEnergyPanel);
    connect(&manager, &StatusBarManager::cpuUsageDidUpdate, this,
            [this](double system, double user, double idle) {
                attach();
                m_statusBarCpuUsageVC->updateCpuUsage(system, user, idle);
            });
}

StatusBarPanels::~StatusBarPanels() {
    // Radio reads the radio panel queued use the flight-mode controls, which go after this object
    // while a menu may keep the panel a little longer.
    m_queues.databaseSync([] {});
    // A menu that still holds them deletes them with itself; otherwise they are ours.
    for (QWidget* panel :
         {static_cast<QWidget*>(m_statusBarVC), static_cast<QWidget*>(m_statusBarFlightMode),
          static_cast<QWidget*>(m_statusBarCpuUsageVC), static_cast<QWidget*>(m_usingSignificantEnergyVC)}) {
        if (panel && !panel->parentWidget())
            delete panel;
    }
}

void StatusBarPanels::makeMissingPanels() {
    if (!m_statusBarVC)
        m_statusBarVC = new StatusBarVC(m_pref, m_readerSource);
    if (!m_statusBarFlightMode)
        m_statusBarFlightMode = new StatusBarFlightMode(m_flightMode, m_queues);
    if (!m_statusBarCpuUsageVC)
        m_statusBarCpuUsageVC = new StatusBarCpuUsageVC;
    if (!m_usingSignificantEnergyVC && m_sampler && m_workspace) {
        // Quitting an application from the list closes the drop-down window.
        m_usingSignificantEnergyVC = new UsingSignificantEnergyVC(*m_sampler, *m_workspace, [this] {
            if (StatusBarMenu* menu = m_manager.statusBarMenu())
                menu->hide();
        });
    }
}

void StatusBarPanels::attach() {
    makeMissingPanels();
    StatusBarMenu* menu = m_manager.statusBarMenu();
    if (!menu)
        return;
    place(m_statusBarVC, menu, StatusBarMenu::Panel::battery);
    place(m_statusBarFlightMode, menu, StatusBarMenu::Panel::flightMode);
    place(m_statusBarCpuUsageVC, menu, StatusBarMenu::Panel::cpuUsage);
    if (m_usingSignificantEnergyVC)
        place(m_usingSignificantEnergyVC, menu, StatusBarMenu::Panel::usingSignificantEnergy);
}

void StatusBarPanels::updateBatteryPanel() {
    attach();
    const StatusBarPreferences& readings = m_manager.statusBarPreferences();
    m_statusBarVC->updateBatteryInfo(readings.currentState(), readings.currentTimeRemaining(),
                                     readings.currentPercent(), readings.currentTemperature());
}

void StatusBarPanels::updateRadioPanel() {
    attach();
    m_statusBarFlightMode->updateBluetoothButton();
    m_statusBarFlightMode->updateWifiButton();
    m_statusBarFlightMode->updateFlightModeButton();
}

void StatusBarPanels::updateEnergyPanel() {
    attach();
    if (m_usingSignificantEnergyVC)
        m_usingSignificantEnergyVC->updateLayout();
}

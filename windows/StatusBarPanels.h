#pragma once
// Puts the battery, radio, processor and significant-energy panels into the status item's
// drop-down window and keeps them fed from the status bar manager's signals.

#include "statusbar/StatusBarCpuUsageVC.h"
#include "statusbar/StatusBarFlightMode.h"
#include "statusbar/StatusBarVC.h"
#include "statusbar/UsingSignificantEnergyVC.h"

#include <QObject>
#include <QPointer>

class FlightModeControls;
class PreferencesManager;
class QueueManager;
class StatusBarManager;
class StatusBarMenu;
class EnergyService;
class Workspace;

class StatusBarPanels : public QObject {
    Q_OBJECT
public:
    // Without a reader source the battery panel reads BatteryService::shared(). Without a sampler
    // and a workspace the significant-energy slot stays empty.
    StatusBarPanels(StatusBarManager& manager, PreferencesManager& pref, FlightModeControls& flightMode,
                    QueueManager& queues, StatusBarVC::ReaderSource readerSource = {},
                    EnergyService* sampler = nullptr, Workspace* workspace = nullptr,
                    QObject* parent = nullptr);
    ~StatusBarPanels() override;

    StatusBarVC* statusBarVC() const { return m_statusBarVC; }
    StatusBarFlightMode* statusBarFlightMode() const { return m_statusBarFlightMode; }
    StatusBarCpuUsageVC* statusBarCpuUsageVC() const { return m_statusBarCpuUsageVC; }
    UsingSignificantEnergyVC* usingSignificantEnergyVC() const { return m_usingSignificantEnergyVC; }

    // Moves the panels into the manager's present menu, if it has one and they are elsewhere.
    // Panels that went away with an earlier menu are made anew.
    void attach();
    void updateBatteryPanel();
    void updateRadioPanel();
    void updateEnergyPanel();

private:
    void makeMissingPanels();

    StatusBarManager& m_manager;
    PreferencesManager& m_pref;
    FlightModeControls& m_flightMode;
    QueueManager& m_queues;
    StatusBarVC::ReaderSource m_readerSource;
    EnergyService* m_sampler;
    Workspace* m_workspace;
    QPointer<StatusBarVC> m_statusBarVC;
    QPointer<StatusBarFlightMode> m_statusBarFlightMode;
    QPointer<StatusBarCpuUsageVC> m_statusBarCpuUsageVC;
    QPointer<UsingSignificantEnergyVC> m_usingSignificantEnergyVC;
};

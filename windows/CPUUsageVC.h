#pragma once
// The energy page's processor-usage section: every application the energy sampler measured, with
// its energy impact, processor use and a coloured level, and a Force Quit button for the selected
// one. While on screen it has the sampler sample every 5 s. The selection follows the
// application's pid, not the row, across reloads.

#include "app/ApplicationItem.h"
#include "windows/ViewController.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CPUUsageTableView;
class Clock;
class EnergyService;
class NotificationCenter;
class PreferencesManager;
class QPushButton;
class Timer;
class UsageReporter;
class Workspace;

class CPUUsageVC : public ViewController {
    Q_OBJECT
public:
    static constexpr double refreshInterval = 5.0;
    enum Column { nameColumn = 0, powerColumn, cpuColumn, levelColumn, columnCount };

    // The sampler is asked for at each use: the main window may open before it exists.
    using SamplerSource = std::function<EnergyService*()>;

    CPUUsageVC(SamplerSource sampler, Workspace& workspace, Clock& clock, NotificationCenter& center,
               PreferencesManager& pref, UsageReporter& reporter, QWidget* parent = nullptr);
    ~CPUUsageVC() override;

    const QList<ApplicationItem>& applicationList() const { return m_applicationList; }
    CPUUsageTableView* tableView() const { return m_tableView; }
    QPushButton* forceQuitButton() const { return m_forceQuitButton; }
    const QString& selectedApplicationPid() const { return m_selectedApplicationPid; }

    // The sampler's latest list, even when empty.
    void reloadData();
    void forceQuit();

    static QString figureText(double value);
    static QColor levelColour(double power);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void reloadTable();
    void tableViewSelectionDidChange();
    void stopRefreshing();
    void updateForceQuitButton();
    void updateHighlights();

    EnergyService* sampler() const { return m_sampler ? m_sampler() : nullptr; }

    SamplerSource m_sampler;
    Workspace& m_workspace;
    Clock& m_clock;
    NotificationCenter& m_center;
    PreferencesManager& m_pref;
    UsageReporter& m_reporter;

    QList<ApplicationItem> m_applicationList;
    CPUUsageTableView* m_tableView = nullptr;
    QPushButton* m_forceQuitButton = nullptr;
    QString m_selectedApplicationPid;
    // Selection changes made while the table is refilled are not the user's.
    bool m_isReloading = false;
};

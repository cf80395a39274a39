#pragma once
// The drop-down window's panel of applications using significant energy: up to ten, an
// application just quit from it stays out until the sampler's next sample, and the panel sizes
// itself to its rows each time the window opens.

#include "statusbar/UsingSignificantEnergyBase.h"

class QFrame;
class QLabel;

class UsingSignificantEnergyVC : public UsingSignificantEnergyBase {
    Q_OBJECT
public:
    static constexpr int maximumApps = 10;
    static constexpr int emptyHeight = 50;

    UsingSignificantEnergyVC(EnergyService& sampler, Workspace& workspace,
                             std::function<void()> closeStatusMenu = {}, QWidget* parent = nullptr);

    QLabel* noAppsUsingSignificantEnergyLabel() const { return m_noAppsUsingSignificantEnergyLabel; }
    QFrame* usingSignificantEnergyBox() const { return m_usingSignificantEnergyBox; }

    // Reloads, shows the label or the box, and takes the height of its rows.
    void updateLayout();
    // n × 20 + 36 + 8 for n rows, 50 without any.
    static int heightFor(int rows);

protected:
    QList<ApplicationItem> energyApps() override;

private:
    QLabel* m_noAppsUsingSignificantEnergyLabel = nullptr;
    QFrame* m_usingSignificantEnergyBox = nullptr;
};

/*
 * Lays out a heading and three value rows in a grid; updateCpuUsage then rewrites the value labels
 * in place.
 */
#include "statusbar/StatusBarCpuUsageVC.h"

#include "foundation/Localization.h"
#include "statusbar/PanelValueRow.h"

#include <QGridLayout>
#include <QLabel>

StatusBarCpuUsageVC::StatusBarCpuUsageVC(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBarCpuUsageVC"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 8, 16, 8);
    grid->setVerticalSpacing(4);
    auto* title = new QLabel(Localization::text("CPU Usage"), this);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    grid->addWidget(title, 0, 0, 1, 2);
    m_cpuSystem = PanelValueRow::add(this, grid, 1, "System", "cpuSystem");
    m_cpuUser = PanelValueRow::add(this, grid, 2, "User", "cpuUser");
    m_cpuIdle = PanelValueRow::add(this, grid, 3, "Idle", "cpuIdle");
    // Needs the three labels made above; the panel shows 0.0% until the first sample arrives.
    updateCpuUsage(0, 0, 0);
}

QString StatusBarCpuUsageVC::percentText(double value) {
    // Takes a percentage, not a fraction, and neither scales nor clamps it: 12.34 gives "12.3%",
    // while 0.5 gives "0.5%".
    return QString::asprintf("%.1f", value) + QLatin1Char('%');
}

void StatusBarCpuUsageVC::updateCpuUsage(double system, double user, double idle) {
    m_cpuSystem->setText(percentText(system));
    m_cpuUser->setText(percentText(user));
    m_cpuIdle->setText(percentText(idle));
}

#include "statusbar/StatusBarCpuUsageVC.h"

#include "foundation/Localization.h"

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
    m_cpuSystem = addRow(grid, 1, "System", "cpuSystem");
    m_cpuUser = addRow(grid, 2, "User", "cpuUser");
    m_cpuIdle = addRow(grid, 3, "Idle", "cpuIdle");
    updateCpuUsage(0, 0, 0);
}

QLabel* StatusBarCpuUsageVC::addRow(QGridLayout* grid, int row, const char* titleKey,
                                    const char* objectName) {
    auto* title = new QLabel(Localization::text(titleKey), this);
    title->setStyleSheet(QStringLiteral("color: rgb(116, 114, 128);"));
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(objectName));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(title, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

QString StatusBarCpuUsageVC::percentText(double value) {
    return QString::asprintf("%.1f", value) + QLatin1Char('%');
}

void StatusBarCpuUsageVC::updateCpuUsage(double system, double user, double idle) {
    m_cpuSystem->setText(percentText(system));
    m_cpuUser->setText(percentText(user));
    m_cpuIdle->setText(percentText(idle));
}

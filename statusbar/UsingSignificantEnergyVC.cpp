#include "statusbar/UsingSignificantEnergyVC.h"

#include "app/EnergyService.h"
#include "foundation/Localization.h"
#include "statusbar/SecondaryLabel.h"
#include "statusbar/UsingSignificantTableCell.h"

#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Above the rows: the top margin, the title and the gap under it; below them, the bottom margin.
constexpr int headerHeight = 36;
constexpr int footerHeight = 8;
} // namespace

UsingSignificantEnergyVC::UsingSignificantEnergyVC(EnergyService& sampler, Workspace& workspace,
                                                   std::function<void()> closeStatusMenu, QWidget* parent)
    : UsingSignificantEnergyBase(sampler, workspace, std::move(closeStatusMenu), parent) {
    setObjectName(QStringLiteral("UsingSignificantEnergyVC"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_noAppsUsingSignificantEnergyLabel =
        new SecondaryLabel(Localization::text("No Apps Using Significant Energy"), this);
    m_noAppsUsingSignificantEnergyLabel->setObjectName(QStringLiteral("noAppsUsingSignificantEnergyLabel"));
    m_noAppsUsingSignificantEnergyLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noAppsUsingSignificantEnergyLabel);

    m_usingSignificantEnergyBox = new QFrame(this);
    m_usingSignificantEnergyBox->setObjectName(QStringLiteral("usingSignificantEnergyBox"));
    auto* box = new QVBoxLayout(m_usingSignificantEnergyBox);
    box->setContentsMargins(0, 8, 0, footerHeight);
    box->setSpacing(0);
    auto* title =
        new QLabel(Localization::text("Apps Using Significant Energy"), m_usingSignificantEnergyBox);
    title->setObjectName(QStringLiteral("usingSignificantEnergyTitle"));
    title->setContentsMargins(16, 0, 16, 0);
    title->setFixedHeight(headerHeight - 8);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    box->addWidget(title);
    tableView()->setParent(m_usingSignificantEnergyBox);
    box->addWidget(tableView(), 1);
    layout->addWidget(m_usingSignificantEnergyBox);
    m_usingSignificantEnergyBox->hide();
    setFixedHeight(emptyHeight);
}

int UsingSignificantEnergyVC::heightFor(int rows) {
    return rows > 0 ? rows * UsingSignificantTableCell::rowHeight + headerHeight + footerHeight : emptyHeight;
}

QList<ApplicationItem> UsingSignificantEnergyVC::energyApps() {
    QList<ApplicationItem> entries = sampler().applications(maximumApps);
    if (timestamp() != sampler().timestamp()) {
        excludedAppsStore().clear();
        return entries;
    }
    const QList<ApplicationItem>& excluded = excludedApps();
    entries.removeIf([&](const ApplicationItem& entry) { return excluded.contains(entry); });
    return entries;
}

void UsingSignificantEnergyVC::updateLayout() {
    reloadEnergyApps();
    const int n = numberOfRows();
    m_noAppsUsingSignificantEnergyLabel->setHidden(n > 0);
    m_usingSignificantEnergyBox->setHidden(n == 0);
    const int height = heightFor(n);
    setFixedHeight(height);
    setGeometry(QRect(pos(), QSize(width(), height)));
}

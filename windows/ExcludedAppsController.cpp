/*
 * Puts a heading, an explanatory note, the list editor and a Done button in one column. The
 * editing itself is left to AppListController, which is given the environment and the excludeApp
 * list type; this class only arranges the widgets and ends the window it sits in.
 */
#include "windows/ExcludedAppsController.h"

#include "foundation/Localization.h"
#include "windows/AppListController.h"
#include "windows/PaneBuilder.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExcludedAppsController::ExcludedAppsController(const PreferencesEnvironment& environment, QWidget* parent)
    : ViewController(parent) {
    setObjectName(QStringLiteral("ExcludedAppsController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);
    auto* title = new QLabel(Localization::text("Excluded Applications"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(PaneBuilder::note(
        Localization::text("Quitting all open applications leaves these applications running."), this));
    m_list = new AppListController(environment, AppListController::AppListType::excludeApp, this);
    layout->addWidget(m_list, 1);
    QPushButton* done = PaneBuilder::button("closeExcludeAppsWithOk", Localization::text("Done"), this);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, [this] { closeExcludeAppsWithOk(); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(done);
    layout->addLayout(row);
}

void ExcludedAppsController::closeExcludeAppsWithOk() {
    // window() is the top-level widget around this pane. A dialog is accepted, which also ends a
    // running exec(); any other kind of window is just closed.
    if (auto* sheet = qobject_cast<QDialog*>(window()))
        sheet->accept();
    else
        window()->close();
}

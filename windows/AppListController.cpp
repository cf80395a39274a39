#include "windows/AppListController.h"

#include "foundation/Localization.h"
#include "powersaving/AppsManager.h"
#include "windows/ApplicationChooserDialog.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/QuitAppsCellView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

template <typename Pointer>
bool byName(const Pointer& a, const Pointer& b) {
    return a->appName < b->appName;
}

} // namespace

AppListController::AppListController(const PreferencesEnvironment& environment, AppListType type,
                                     QWidget* parent)
    : ViewController(parent)
    , m_env(environment)
    , m_type(type) {
    setObjectName(type == AppListType::quitApp ? QStringLiteral("QuitAppListController")
                                               : QStringLiteral("ExcludedAppListController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tableView = new QTableWidget(0, 1, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tableView->verticalHeader()->setDefaultSectionSize(type == AppListType::quitApp ? 40 : 32);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setShowGrid(false);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setMinimumHeight(150);
    layout->addWidget(m_tableView, 1);

    m_clickPlusLabel =
        new QLabel(Localization::text("Click + to add an application."), m_tableView->viewport());
    m_clickPlusLabel->setObjectName(QStringLiteral("clickPlusLabel"));
    m_clickPlusLabel->setForegroundRole(QPalette::PlaceholderText);
    m_clickPlusLabel->setAlignment(Qt::AlignCenter);
    auto* hintLayout = new QVBoxLayout(m_tableView->viewport());
    hintLayout->addWidget(m_clickPlusLabel);

    m_addRemoveControl = new QWidget(this);
    m_addRemoveControl->setObjectName(QStringLiteral("addRemoveControl"));
    auto* buttons = new QHBoxLayout(m_addRemoveControl);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(2);
    m_addButton = new QToolButton(m_addRemoveControl);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setToolTip(Localization::text("Add an application"));
    m_removeButton = new QToolButton(m_addRemoveControl);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setText(QStringLiteral("−"));
    m_removeButton->setToolTip(Localization::text("Remove the selected application"));
    m_removeButton->setEnabled(false);
    for (QToolButton* button : {m_addButton, m_removeButton})
        button->setFixedSize(28, 24);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    layout->addWidget(m_addRemoveControl);

    connect(m_addButton, &QToolButton::clicked, this, [this] { addRemove(addSegment); });
    connect(m_removeButton, &QToolButton::clicked, this, [this] { addRemove(removeSegment); });
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this,
            [this] { tableViewSelectionIsChanging(); });
    connect(m_tableView, &QTableWidget::currentCellChanged, this, [this] { tableViewSelectionIsChanging(); });
    reloadData();
}

AppsManager* AppListController::manager() const {
    return m_env.appsManager ? m_env.appsManager() : nullptr;
}

int AppListController::appListCount() const {
    AppsManager* apps = manager();
    if (!apps)
        return 0;
    return int(m_type == AppListType::quitApp ? apps->quitApps().size() : apps->excludedApps().size());
}

QList<AppListController::Entry> AppListController::shownEntries() const {
    QList<Entry> entries;
    AppsManager* apps = manager();
    if (!apps)
        return entries;
    if (m_type == AppListType::quitApp) {
        QList<QuitAppPtr> rules = apps->quitApps();
        std::stable_sort(rules.begin(), rules.end(), byName<QuitAppPtr>);
        for (const QuitAppPtr& rule : rules)
            entries.append(rule);
    } else {
        QList<ExcludedAppPtr> excluded = apps->excludedApps();
        std::stable_sort(excluded.begin(), excluded.end(), byName<ExcludedAppPtr>);
        for (const ExcludedAppPtr& app : excluded)
            entries.append(app);
    }
    return entries;
}

QStringList AppListController::shownNames() const {
    QStringList names;
    for (const Entry& entry : shownEntries())
        names.append(std::visit([](const auto& app) { return app->appName; }, entry));
    return names;
}

bool AppListController::isSegmentEnabled(int segment) const {
    return segment == addSegment ? m_addButton->isEnabled() : m_removeButton->isEnabled();
}

QIcon AppListController::iconFor(const QUrl& url) const {
    return ApplicationChooserDialog::iconFor(m_iconNames.value(url));
}

void AppListController::reloadData() {
    if (m_env.installedApplications && m_iconNames.isEmpty()) {
        for (const InstalledApplication& app : m_env.installedApplications->installedApplications())
            m_iconNames.insert(app.bundleURL, app.iconName);
    }
    const QList<Entry> entries = shownEntries();
    m_tableView->clearContents();
    m_tableView->setRowCount(int(entries.size()));
    AppsManager* apps = manager();
    for (int row = 0; row < entries.size(); ++row) {
        if (const auto* rule = std::get_if<QuitAppPtr>(&entries.at(row))) {
            auto* cell = new QuitAppsCellView(*apps);
            cell->fill(*rule, iconFor((*rule)->appUrl), m_env.beep);
            m_tableView->setCellWidget(row, 0, cell);
        } else {
            const ExcludedAppPtr& app = std::get<ExcludedAppPtr>(entries.at(row));
            auto* cell = new QWidget;
            cell->setObjectName(QStringLiteral("ExcludedAppsCellView"));
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(8, 2, 8, 2);
            layout->setSpacing(8);
            auto* image = new QLabel(cell);
            image->setObjectName(QStringLiteral("imageView"));
            image->setPixmap(iconFor(app->appUrl).pixmap(20, 20));
            auto* name = new QLabel(app->appName, cell);
            name->setObjectName(QStringLiteral("textField"));
            name->setTextFormat(Qt::PlainText);
            layout->addWidget(image);
            layout->addWidget(name, 1);
            m_tableView->setCellWidget(row, 0, cell);
        }
    }
    updateHint();
    tableViewSelectionIsChanging();
}

void AppListController::updateHint() {
    m_clickPlusLabel->setVisible(appListCount() == 0);
}

void AppListController::tableViewSelectionIsChanging() {
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    m_removeButton->setEnabled(!selected.isEmpty());
}

void AppListController::addRemove(int segment) {
    if (segment == addSegment)
        chooseApplication();
    else if (segment == removeSegment)
        removeSelected();
}

void AppListController::chooseApplication() {
    if (!manager())
        return;
    const QList<InstalledApplication> applications =
        m_env.installedApplications ? m_env.installedApplications->installedApplications()
                                    : QList<InstalledApplication>();
    QPointer<AppListController> self(this);
    auto done = [self](std::optional<InstalledApplication> chosen) {
        if (self && chosen)
            self->add(*chosen);
    };
    if (m_env.chooseApplication) {
        m_env.chooseApplication(this, applications, std::move(done));
        return;
    }
    auto* dialog = new ApplicationChooserDialog(applications, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [dialog, done](int result) {
        done(result == QDialog::Accepted ? dialog->selectedApplication() : std::nullopt);
    });
    dialog->open();
}

void AppListController::add(const InstalledApplication& application) {
    AppsManager* apps = manager();
    if (!apps || application.bundleURL.isEmpty())
        return;
    m_iconNames.insert(application.bundleURL, application.iconName);
    if (m_type == AppListType::excludeApp) {
        apps->addExcludedApp(std::make_shared<ExcludedApp>(application.name, application.bundleURL,
                                                           application.bundleIdentifier));
    } else {
        // A new rule quits its application after ten minutes, whatever the power state.
        apps->addQuitApp(std::make_shared<QuitApp>(application.name, application.bundleURL,
                                                   application.bundleIdentifier, 10,
                                                   PowerStateForAction::always, false, AppAction::quit));
    }
    reloadData();
}

void AppListController::removeSelected() {
    AppsManager* apps = manager();
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    if (!apps || selected.isEmpty())
        return;
    const int row = selected.first().row();
    const QList<Entry> entries = shownEntries();
    if (row < 0 || row >= entries.size())
        return;
    if (const auto* rule = std::get_if<QuitAppPtr>(&entries.at(row)))
        apps->removeQuitApp(**rule);
    else
        apps->removeExcludedApp(*std::get<ExcludedAppPtr>(entries.at(row)));
    m_tableView->removeRow(row);
    m_tableView->clearSelection();
    updateHint();
    m_removeButton->setEnabled(false);
}

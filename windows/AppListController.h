#pragma once
// Edits one of the quit-apps engine's two lists, the quit-apps rules or the excluded
// applications: a table sorted by name, an add and a remove button, and a hint while the list is
// empty. Adding opens the application chooser over the installed applications.

#include "platform/InstalledApplications.h"
#include "powersaving/ExcludedApp.h"
#include "powersaving/QuitApp.h"
#include "windows/ViewController.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <variant>

class AppsManager;
class QLabel;
class QTableWidget;
class QToolButton;
struct PreferencesEnvironment;

class AppListController : public ViewController {
    Q_OBJECT
public:
    enum class AppListType { quitApp = 0, excludeApp = 1 };
    static constexpr int addSegment = 0;
    static constexpr int removeSegment = 1;

    AppListController(const PreferencesEnvironment& environment, AppListType type, QWidget* parent = nullptr);

    AppListType type() const { return m_type; }
    int appListCount() const;
    int numberOfRowsInTableView() const { return appListCount(); }
    // The list's names in the shown order (by name, plain comparison).
    QStringList shownNames() const;

    QTableWidget* tableView() const { return m_tableView; }
    QLabel* clickPlusLabel() const { return m_clickPlusLabel; }
    QWidget* addRemoveControl() const { return m_addRemoveControl; }
    bool isSegmentEnabled(int segment) const;

    // 0 opens the chooser, 1 removes the selected row; anything else does nothing.
    void addRemove(int segment);
    void reloadData();

private:
    using Entry = std::variant<QuitAppPtr, ExcludedAppPtr>;
    AppsManager* manager() const;
    QList<Entry> shownEntries() const;
    void chooseApplication();
    void add(const InstalledApplication& application);
    void removeSelected();
    void tableViewSelectionIsChanging();
    void updateHint();
    QIcon iconFor(const QUrl& url) const;

    const PreferencesEnvironment& m_env;
    AppListType m_type;
    QTableWidget* m_tableView = nullptr;
    QLabel* m_clickPlusLabel = nullptr;
    QWidget* m_addRemoveControl = nullptr;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_removeButton = nullptr;
    // Icon names of the installed applications by their identity URL.
    QHash<QUrl, QString> m_iconNames;
};

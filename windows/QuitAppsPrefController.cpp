/*
 * Lets the user choose between quitting all open applications and quitting only those in the rules
 * list. One boolean setting holds the mode: a click on a radio button writes it, and an observer
 * on it sets the radio buttons, while the binder enables the controls belonging to each mode. A
 * second observer restarts the running quit timers when the minutes change. The constructor builds
 * the controls and registers the observers, and the destructor removes them. The validator and the
 * first state of the radio buttons wait for the view to load.
 */
#include "windows/QuitAppsPrefController.h"

#include "app/OnlyIntegerValueFormatter.h"
#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "powersaving/AppsManager.h"
#include "windows/AppListController.h"
#include "windows/ExcludedAppsController.h"
#include "windows/PaneBuilder.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/SettingsBinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QuitAppsPrefController::QuitAppsPrefController(const PreferencesEnvironment& environment,
                                               SettingsBinder& binder, QWidget* parent)
    : ViewController(parent)
    , m_env(environment) {
    setObjectName(QStringLiteral("QuitAppsPrefController"));
    QVBoxLayout* pane = PaneBuilder::paneLayout(this);
    QVBoxLayout* mode = PaneBuilder::section(pane, Localization::text("Quit applications in the background"));

    m_quitAllApplications = new QRadioButton(Localization::text("All open applications"), this);
    m_quitAllApplications->setObjectName(QStringLiteral("quitAllApplications"));
    // The tag tells the click handler which mode a button stands for. A button without this
    // property would read as 0 and so count as quitting all.
    m_quitAllApplications->setProperty("tag", quitAllApplicationsTag);
    m_onlySelectedApplications = new QRadioButton(Localization::text("Only these applications:"), this);
    m_onlySelectedApplications->setObjectName(QStringLiteral("onlySelectedApplications"));
    m_onlySelectedApplications->setProperty("tag", 1);
    auto* group = new QButtonGroup(this);
    group->addButton(m_quitAllApplications);
    group->addButton(m_onlySelectedApplications);
    // clicked is emitted for the user's clicks but not by setChecked, so updating the buttons from
    // the setting does not write the setting back.
    for (QRadioButton* radio : {m_quitAllApplications, m_onlySelectedApplications})
        connect(radio, &QAbstractButton::clicked, this, [this, radio] { quitModeDidChange(radio); });

    mode->addWidget(m_quitAllApplications);
    auto* quitAll = new QWidget(this);
    quitAll->setObjectName(QStringLiteral("quitAllOptions"));
    auto* options = new QVBoxLayout(quitAll);
    options->setContentsMargins(24, 0, 0, 0);
    options->setSpacing(6);
    m_minutesTextField = new QLineEdit(quitAll);
    m_minutesTextField->setObjectName(QStringLiteral("minutesTextField"));
    m_minutesTextField->setAlignment(Qt::AlignRight);
    m_minutesTextField->setFixedWidth(56);
    // The check returns nothing for an accepted number and otherwise the message to show. It uses
    // the same limit as the minutes of a single rule, so both fields accept the same range.
    binder.bindIntegerField(m_minutesTextField, QStringLiteral("quitAfterMinutes"), [](qint64 minutes) {
        // 0 acts at once; a timer cannot wait longer than the maximum.
        return AppsManager::isValidQuitMinutes(minutes)
                   ? std::nullopt
                   : std::optional(Localization::format("Enter 0 to %1 minutes.",
                                                        {QString::number(AppsManager::maximumQuitMinutes)}));
    });
    auto* after = new QLabel(Localization::text("Quit after"), quitAll);
    auto* minutes = new QLabel(Localization::text("minutes out of the front"), quitAll);
    options->addLayout(PaneBuilder::row({after, m_minutesTextField, minutes}));
    for (const auto& [key, text] : {std::pair{"isQuitAllOpenAppsWhenOnBattery", "Only while on battery"},
                                    std::pair{"isQuitAllOpenAppsWhenAirplaneMode", "Only in flight mode"}}) {
        QCheckBox* box = PaneBuilder::checkBox(key, Localization::text(text), quitAll);
        binder.bindCheckBox(box, QString::fromLatin1(key));
        options->addWidget(box);
    }
    QPushButton* excluded =
        PaneBuilder::button("showExcludedApps", Localization::text("Excluded Applications…"), quitAll);
    connect(excluded, &QPushButton::clicked, this, [this] { showExcludedApps(); });
    options->addLayout(PaneBuilder::row({excluded}));
    // Enabling the container covers the minutes, both check boxes and the exclusion button at
    // once, as Qt disables the children of a disabled widget.
    binder.bindEnabled(quitAll, QStringLiteral("isQuitAllOpenApps"));
    mode->addWidget(quitAll);

    mode->addSpacing(6);
    mode->addWidget(m_onlySelectedApplications);
    m_list = new AppListController(m_env, AppListController::AppListType::quitApp, this);
    m_list->setContentsMargins(24, 0, 0, 0);
    m_list->setMinimumWidth(460);
    // Bound to the same key as the options above but to its false value, so only one of the two
    // groups is enabled at a time.
    binder.bindEnabled(m_list, QStringLiteral("isQuitAllOpenApps"), false);
    mode->addWidget(m_list, 1);

    m_env.pref.addKeyPathObserver(this, PreferencesManager::KeyPath::isQuitAllOpenApps,
                                  [this] { setRadios(); });
    // Observed rather than called after the write: the store has the new minutes only once the
    // change has reached it.
    m_env.pref.addKeyPathObserver(this, PreferencesManager::KeyPath::quitAfterMinutes,
                                  [this] { minutesDidChange(); });
}

// The observers' callbacks capture this pane and must not outlive it. The environment is held by
// reference, so it has to be alive here still.
QuitAppsPrefController::~QuitAppsPrefController() {
    m_env.pref.removeObservers(this);
}

void QuitAppsPrefController::viewDidLoad() {
    ViewController::viewDidLoad();
    m_minutesTextField->setValidator(new OnlyIntegerValueFormatter(m_env.beep, m_minutesTextField));
    setRadios();
}

void QuitAppsPrefController::setRadios() {
    const bool quitAll = m_env.pref.isQuitAllOpenApps();
    // Qt ignores unchecking the checked button of an exclusive group; it is the call with true
    // that moves the choice. When the setting is false, this call does nothing and the next one
    // switches both buttons.
    m_quitAllApplications->setChecked(quitAll);
    m_onlySelectedApplications->setChecked(!quitAll);
}

void QuitAppsPrefController::viewWillAppear() {
    ViewController::viewWillAppear();
    m_env.trackSection(QStringLiteral("QuitApps"));
    // Read again at each appearance, so that rules changed while the pane was hidden are listed.
    m_list->reloadData();
}

void QuitAppsPrefController::quitModeDidChange(QAbstractButton* sender) {
    if (!sender)
        return;
    const bool quitAll = sender->property("tag").toLongLong() == quitAllApplicationsTag;
    // A click on the button already chosen also arrives here; it ends without a write.
    if (quitAll == m_env.defaults.boolForKey(QStringLiteral("isQuitAllOpenApps")))
        return;
    m_env.defaults.set(QStringLiteral("isQuitAllOpenApps"), quitAll);
    m_env.defaults.synchronize();
}

void QuitAppsPrefController::minutesDidChange() {
    // The function itself may be empty, and calling an empty std::function throws, so it is tested
    // before its result is.
    AppsManager* apps = m_env.appsManager ? m_env.appsManager() : nullptr;
    // Timers are touched only while this mode is on and the engine runs; in other cases a change
    // of minutes stays in the settings alone.
    if (!apps || !m_env.pref.isQuitAllOpenApps() || !apps->isQuitAppRunning())
        return;
    // Cancelled first, so that no timer with the old minutes is left to fire beside the new ones.
    apps->cancelQuitAllTimers();
    apps->scheduleQuitTimers();
}

void QuitAppsPrefController::showExcludedApps() {
    if (m_env.isSharingUsageData())
        m_env.usage.trackEvent(QStringLiteral("Show Window"),
                               {{QStringLiteral("Window"), QStringLiteral("Excluded Apps")}});
    auto* sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("ExcludedAppsWindowController"));
    sheet->setWindowTitle(Localization::text("Excluded Applications"));
    // open() returns at once and the sheet lives on after this method, so it is made on the heap
    // and deletes itself when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ExcludedAppsController(m_env, sheet));
    sheet->resize(420, 400);
    sheet->open();
}

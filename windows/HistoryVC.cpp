/*
 * Keeps a chart type, a period mode and an offset counted in periods from now, and turns them into
 * a title and a chart load in reload. The buttons carry their choice as a tag: a period button's
 * tag is a HistoryDateMode value, a type button's tag is a page index. Changing the type sets
 * m_isAnimationRun, which turns away further clicks until finishTypeChange clears it. Settings and
 * new history data are observed only between viewWillAppear and stopObserving. Callbacks that may
 * come late hold a QPointer, so they do nothing once the page is deleted.
 */
#include "windows/HistoryVC.h"

#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/Localization.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "history/HistoryManager.h"
#include "windows/ChartPageController.h"
#include "windows/ChartVCProtocol.h"
#include "windows/HistoryPeriod.h"
#include "windows/ToggleButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* tagProperty = "tag";

// Gives -1 for a null sender and for a tag that is missing or not a number, so callers can tell
// these from tag 0.
qint64 tagOf(QObject* sender) {
    bool ok = false;
    const qint64 tag = sender ? sender->property(tagProperty).toLongLong(&ok) : -1;
    return ok ? tag : -1;
}

// Choice buttons: a white title on slate, on blue while chosen; readable on light and dark desktops.
const char* choiceStyle = "QPushButton[choice=\"true\"] { color: white; background: rgb(116, 114, 128);"
                          " border: none; border-radius: 6px; padding: 5px 14px; }"
                          "QPushButton[choice=\"true\"]:checked { background: rgb(21, 126, 251); }"
                          "QPushButton[choice=\"true\"]:disabled { color: rgb(220, 220, 226); }";

// A template because the type buttons are ToggleButtons and the period buttons plain QPushButtons,
// while both need the same set-up.
template <typename Button>
Button* makeChoice(QWidget* parent, const char* objectName, const char* title, qint64 tag) {
    auto* button = new Button(Localization::text(title), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setProperty(tagProperty, tag);
    // The style sheet selects on this property; without it the button would keep the desktop's
    // look.
    button->setProperty("choice", true);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

HistoryVC::HistoryVC(PreferencesManager& pref, NotificationCenter& center, UsageReporter& usage, Clock& clock,
                     ChartsStoryboard charts, QWidget* parent)
    : ViewController(parent)
    , m_pref(pref)
    , m_center(center)
    , m_usage(usage)
    , m_clock(clock)
    , m_charts(std::move(charts)) {
    setObjectName(QStringLiteral("HistoryVC"));
    // Must come first: it installs the vertical layout that the next lines add the container to
    // and cast to QVBoxLayout.
    buildInterface();
    auto* container = new ChartPageController(this);
    layout()->addWidget(container);
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(container, 1);
    prepareForSegue(QStringLiteral("PageController"), container);
}

HistoryVC::~HistoryVC() {
    // Covers a page destroyed while still shown, whose observers would otherwise call into a dead
    // object.
    stopObserving();
}

// The order is a contract: positions 0 to 3 must match the tags of the type buttons, since
// changeHistoryType uses a tag as a page index.
const QStringList& HistoryVC::historyTypeIdList() {
    static const QStringList ids = {
        QStringLiteral("PowerHistoryChartVC"), QStringLiteral("UsageHistoryChartVC"),
        QStringLiteral("CapacityHistoryVC"), QStringLiteral("HealthHistoryChartVC"),
        QStringLiteral("DisabledScreenVC")};
    return ids;
}

void HistoryVC::buildInterface() {
    setStyleSheet(QString::fromLatin1(choiceStyle));

    m_powerHistoryButton = makeChoice<ToggleButton>(this, "powerHistoryButton", "Power States", 0);
    m_usageHistoryButton = makeChoice<ToggleButton>(this, "usageHistoryButton", "Battery Level", 1);
    m_capacityHistoryButton =
        makeChoice<ToggleButton>(this, "capacityHistoryButton", "Full Charge Capacity", 2);
    m_healthHistoryButton = makeChoice<ToggleButton>(this, "healthHistoryButton", "Charge Cycles", 3);
    // Agrees with the initial m_currentHistoryTypeIndex of 0.
    m_powerHistoryButton->setOn(true);

    // These tags must equal the HistoryDateMode values, because changeRange casts them straight to
    // the enum.
    m_dayButton = makeChoice<QPushButton>(this, "dayButton", "Day", 0);
    m_weekButton = makeChoice<QPushButton>(this, "weekButton", "Week", 1);
    m_monthButton = makeChoice<QPushButton>(this, "monthButton", "Month", 2);
    m_yearButton = makeChoice<QPushButton>(this, "yearButton", "Year", 3);

    m_previousButton = new QToolButton(this);
    m_previousButton->setObjectName(QStringLiteral("previousButton"));
    m_previousButton->setArrowType(Qt::LeftArrow);
    m_previousButton->setToolTip(Localization::text("Previous period"));
    m_previousButton->setProperty(tagProperty, 0);
    m_nextButton = new QToolButton(this);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setArrowType(Qt::RightArrow);
    m_nextButton->setToolTip(Localization::text("Next period"));
    m_nextButton->setProperty(tagProperty, 1);
    for (QToolButton* arrow : {m_previousButton, m_nextButton}) {
        arrow->setAutoRaise(true);
        arrow->setFixedSize(28, 28);
        connect(arrow, &QToolButton::clicked, this, [this, arrow] { buttonClick(arrow); });
    }

    m_rangeTextField = new QLabel(this);
    m_rangeTextField->setObjectName(QStringLiteral("rangeTextField"));
    m_rangeTextField->setAlignment(Qt::AlignCenter);
    m_rangeTextField->setMinimumWidth(230);
    QFont titleFont = m_rangeTextField->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    m_rangeTextField->setFont(titleFont);

    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // An empty range makes Qt show a busy bar, as the length of a load is not known.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setFixedSize(64, 6);
    // Holds its place while hidden, so that the title does not move when a load starts.
    QSizePolicy keep = m_progressIndicator->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progressIndicator->setSizePolicy(keep);
    m_progressIndicator->hide();

    for (ToggleButton* button :
         {m_powerHistoryButton, m_usageHistoryButton, m_capacityHistoryButton, m_healthHistoryButton})
        connect(button, &QPushButton::clicked, this, [this, button] { changeHistoryType(button); });
    // Connected to clicked, which setChecked does not send, so updateModeButtons can't trigger
    // changeRange again.
    for (QPushButton* button : {m_dayButton, m_weekButton, m_monthButton, m_yearButton})
        connect(button, &QPushButton::clicked, this, [this, button] { changeRange(button); });
    updateModeButtons();

    auto* periodRow = new QHBoxLayout;
    periodRow->setSpacing(6);
    periodRow->addWidget(m_previousButton);
    periodRow->addWidget(m_rangeTextField);
    periodRow->addWidget(m_nextButton);
    periodRow->addSpacing(8);
    periodRow->addWidget(m_progressIndicator, 0, Qt::AlignVCenter);
    periodRow->addStretch(1);
    for (QPushButton* button : {m_dayButton, m_weekButton, m_monthButton, m_yearButton})
        periodRow->addWidget(button);

    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(6);
    for (ToggleButton* button :
         {m_powerHistoryButton, m_usageHistoryButton, m_capacityHistoryButton, m_healthHistoryButton})
        typeRow->addWidget(button);
    typeRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 18);
    layout->setSpacing(12);
    layout->addLayout(typeRow);
    layout->addLayout(periodRow);
}

void HistoryVC::prepareForSegue(const QString& identifier, QWidget* destination) {
    if (identifier != QLatin1String("PageController"))
        return;
    // Null when the destination is of another type; the pages made below then find no taker and
    // are deleted at the end.
    m_pageController = qobject_cast<ChartPageController*>(destination);
    if (!m_charts)
        return;
    QList<QWidget*> pages;
    for (const QString& id : historyTypeIdList()) {
        QWidget* page = m_charts(id);
        // All pages or none: a gap would shift the later pages away from their button tags, so
        // those already made are deleted and the container is left without them.
        if (!page) {
            qDeleteAll(pages);
            return;
        }
        pages.append(page);
    }
    if (m_pageController)
        m_pageController->setViewControllers(pages);
    else
        qDeleteAll(pages);
}

void HistoryVC::viewWillAppear() {
    if (m_pref.isShareAnonymousUsageData())
        m_usage.trackEvent(QStringLiteral("Main Window"),
                           {{QStringLiteral("Section"), QStringLiteral("History")}});
    // The logging setting may have changed while the page was hidden and not observing.
    if (m_pageController)
        m_pageController->setBlockContent(!m_pref.isEnableHistoryLogging());
    // Drops any earlier registration, so appearing twice in a row does not leave two sets of
    // observers.
    stopObserving();
    for (const char* keyPath :
         {PreferencesManager::KeyPath::isEnableHistoryLogging, PreferencesManager::KeyPath::is24HourTime,
          PreferencesManager::KeyPath::firstDayOfWeekIndex})
        m_pref.addKeyPathObserver(this, QString::fromLatin1(keyPath), [this] { settingDidChange(); });
    m_center.addObserver(this, QString::fromLatin1(HistoryManager::historyLoggingDataDidUpdateNotification),
                         [this](const Notification&) { refresh(); });
    m_isObserving = true;
    // The page comes back at the current period but keeps its mode: a user who left at three weeks
    // ago returns to this week.
    m_currentDateOffset = 0;
    reload(m_currentDateMode, 0);
}

void HistoryVC::viewWillDisappear() {
    stopObserving();
}

// Called on disappearing, before observing anew and from the destructor; the flag makes repeated
// calls harmless.
void HistoryVC::stopObserving() {
    if (!m_isObserving)
        return;
    m_pref.removeObservers(this);
    m_center.removeObserver(this);
    m_isObserving = false;
}

void HistoryVC::settingDidChange() {
    if (!m_pageController)
        return;
    // The reload waits until the container reports the block change as done, since it loads
    // whichever page is current at that moment.
    QPointer<HistoryVC> self(this);
    m_pageController->setBlockContent(!m_pref.isEnableHistoryLogging(), [self] {
        if (self)
            self->reload(self->m_currentDateMode, self->m_currentDateOffset);
    });
}

// Keeps mode and offset, so new history data redraws the period in view instead of jumping back to
// now.
void HistoryVC::refresh() {
    reload(m_currentDateMode, m_currentDateOffset);
}

void HistoryVC::buttonClick(QObject* sender) {
    if (m_isAnimationRun)
        return;
    // Tag 0, the left arrow, steps back: from 0 to -1 is yesterday in day mode or last year in
    // year mode.
    m_currentDateOffset += tagOf(sender) == 0 ? -1 : 1;
    reload(m_currentDateMode, m_currentDateOffset);
}

void HistoryVC::changeRange(QObject* sender) {
    const qint64 tag = tagOf(sender);
    // A refused click leaves the buttons showing the mode in force.
    if (m_isAnimationRun || tag < 0 || tag > 3) {
        updateModeButtons();
        return;
    }
    // The offset counts in units of the mode, so it can't be carried over: -3 would turn from
    // three days ago into three years ago.
    m_currentDateOffset = 0;
    m_currentDateMode = static_cast<DateMode>(tag);
    reload(m_currentDateMode, 0);
    updateModeButtons();
}

// A click flips a checkable button by itself, so clicking the chosen one would leave none checked.
// Setting all four from the mode repairs that, which is why it runs after accepted and refused
// clicks alike.
void HistoryVC::updateModeButtons() {
    const qint64 mode = static_cast<qint64>(m_currentDateMode);
    for (QPushButton* button : {m_dayButton, m_monthButton, m_weekButton, m_yearButton})
        button->setChecked(tagOf(button) == mode);
}

void HistoryVC::changeHistoryType(QObject* sender) {
    if (m_isAnimationRun)
        return;
    // Set before anything else, so arrow, period and type clicks are refused until the change is
    // over.
    m_isAnimationRun = true;
    const qint64 tag = tagOf(sender);
    for (ToggleButton* button :
         {m_powerHistoryButton, m_usageHistoryButton, m_capacityHistoryButton, m_healthHistoryButton}) {
        button->setOn(button == sender);
        button->setEnableMouseDown(false);
    }
    if (!m_pageController) {
        // Nothing to switch: the buttons must not stay dead.
        m_isAnimationRun = false;
        for (ToggleButton* button :
             {m_powerHistoryButton, m_usageHistoryButton, m_capacityHistoryButton, m_healthHistoryButton})
            button->setEnableMouseDown(true);
        return;
    }
    // While content is blocked there is no page change to wait for: the container only notes the
    // index and the type change is finished at once.
    if (m_pageController->isBlockContent()) {
        // The block is lifted onto the page the buttons now show.
        m_pageController->setBlockedIndex(tag);
        finishTypeChange(tag);
        return;
    }
    // A page the container lists as blocked is not shown; lastIndex takes its place. The callback
    // still carries the tag, so the chosen type is what gets recorded.
    const qint64 index =
        m_pageController->blockedContents().contains(tag) ? m_pageController->lastIndex() : tag;
    QPointer<HistoryVC> self(this);
    m_pageController->showPage(index, [self, tag] {
        if (self)
            self->finishTypeChange(tag);
    });
}

// Common end of the blocked and the animated path. The type index is written only here, so during
// a page change it still holds the former type.
void HistoryVC::finishTypeChange(qint64 tag) {
    m_currentHistoryTypeIndex = tag;
    m_isAnimationRun = false;
    for (ToggleButton* button :
         {m_powerHistoryButton, m_usageHistoryButton, m_capacityHistoryButton, m_healthHistoryButton})
        button->setEnableMouseDown(true);
    // The page now shown may hold data of another period, or none yet, so it is loaded for the
    // current mode and offset.
    reload(m_currentDateMode, m_currentDateOffset);
}

// Every load goes through here. The title is set first and so stays right even when there is no
// container or the current page is not a chart.
void HistoryVC::reload(DateMode mode, qint64 offset) {
    const QTimeZone zone = m_clock.timeZone();
    const qint64 firstWeekday = m_pref.firstDayOfWeekIndex();
    // The time is read afresh at each load, so offset 0 follows the present day past midnight.
    const std::optional<QDateTime> shifted = HistoryPeriod::shiftedDate(m_clock.now(), offset, mode, zone);
    m_rangeTextField->setText(HistoryPeriod::title(mode, shifted, firstWeekday, zone));
    if (!m_pageController)
        return;
    // Pages are plain widgets and the chart interface is optional. One without it gives null and
    // is left before the load is counted, as no completion would follow.
    auto* chart = dynamic_cast<ChartVCProtocol*>(m_pageController->page(m_pageController->currentIndex()));
    if (!chart)
        return;
    // Counted before the load is started, so the count is right even if the completion runs before
    // the call returns.
    startProgress();
    QPointer<HistoryVC> self(this);
    auto completion = [self] {
        if (self)
            self->stopProgress();
    };
    // A week needs explicit bounds because its start depends on the first weekday, which loadChart
    // is not given. For Dec 26, 2026 with Monday first they are midnight on Dec 21 and on Dec 28.
    if (mode == DateMode::week) {
        const HistoryPeriod::Week week = HistoryPeriod::weekOf(shifted, firstWeekday, zone);
        chart->loadChartInRange(week.start, week.end, completion);
    } else {
        chart->loadChart(mode, shifted, completion);
    }
}

void HistoryVC::startProgress() {
    // Loads can overlap, for example on quick arrow clicks. With two under way the first
    // completion lowers the count to 1 and the bar stays; the second brings it to 0 and hides it.
    ++m_loads;
    m_progressIndicator->show();
}

void HistoryVC::stopProgress() {
    // Never below zero: a surplus completion would otherwise leave the count at -1 and make the
    // next load count as 0.
    m_loads = std::max(0, m_loads - 1);
    if (m_loads == 0)
        m_progressIndicator->hide();
}

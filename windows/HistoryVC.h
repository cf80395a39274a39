#pragma once
// The history page of the main window: four toggle buttons choose what the chart shows (power
// states, battery level, full-charge capacity, charge cycles), four buttons the period (day,
// week, month, year), two arrows step to the period before or after, and a title names it. The
// charts are the pages of an embedded chart page container; while history logging is off it
// shows its disabled page instead.

#include "history/HistoryDateMode.h"
#include "windows/ViewController.h"

#include <QStringList>
#include <functional>

class ChartPageController;
class Clock;
class NotificationCenter;
class PreferencesManager;
class QAbstractButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class ToggleButton;
class UsageReporter;

class HistoryVC : public ViewController {
    Q_OBJECT
public:
    using DateMode = HistoryDateMode;
    // Makes the page of a chart identifier (owned by the caller); null when there is none.
    using ChartsStoryboard = std::function<QWidget*(const QString& identifier)>;

    HistoryVC(PreferencesManager& pref, NotificationCenter& center, UsageReporter& usage, Clock& clock,
              ChartsStoryboard charts, QWidget* parent = nullptr);
    ~HistoryVC() override;

    // The container's pages, in page order; the disabled page is last.
    static const QStringList& historyTypeIdList();

    qint64 currentDateOffset() const { return m_currentDateOffset; }
    qint64 currentHistoryTypeIndex() const { return m_currentHistoryTypeIndex; }
    DateMode currentDateMode() const { return m_currentDateMode; }
    bool isAnimationRun() const { return m_isAnimationRun; }
    ChartPageController* pageController() const { return m_pageController; }

    ToggleButton* powerHistoryButton() const { return m_powerHistoryButton; }
    ToggleButton* usageHistoryButton() const { return m_usageHistoryButton; }
    ToggleButton* capacityHistoryButton() const { return m_capacityHistoryButton; }
    ToggleButton* healthHistoryButton() const { return m_healthHistoryButton; }
    QPushButton* dayButton() const { return m_dayButton; }
    QPushButton* weekButton() const { return m_weekButton; }
    QPushButton* monthButton() const { return m_monthButton; }
    QPushButton* yearButton() const { return m_yearButton; }
    QToolButton* previousButton() const { return m_previousButton; }
    QToolButton* nextButton() const { return m_nextButton; }
    QLabel* rangeTextField() const { return m_rangeTextField; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }

    // Embeds the chart pages for the "PageController" segue; other identifiers are ignored.
    void prepareForSegue(const QString& identifier, QWidget* destination);

    // The actions of the buttons; the sender's "tag" property says which one it is.
    void buttonClick(QObject* sender);
    void changeRange(QObject* sender);
    void changeHistoryType(QObject* sender);
    void refresh();

protected:
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void buildInterface();
    void reload(DateMode mode, qint64 offset);
    void settingDidChange();
    void finishTypeChange(qint64 tag);
    void updateModeButtons();
    void stopObserving();
    void startProgress();
    void stopProgress();

    PreferencesManager& m_pref;
    NotificationCenter& m_center;
    UsageReporter& m_usage;
    Clock& m_clock;
    ChartsStoryboard m_charts;

    qint64 m_currentDateOffset = 0;
    qint64 m_currentHistoryTypeIndex = 0;
    DateMode m_currentDateMode = DateMode::day;
    ToggleButton* m_usageHistoryButton = nullptr;
    ToggleButton* m_healthHistoryButton = nullptr;
    ToggleButton* m_powerHistoryButton = nullptr;
    ToggleButton* m_capacityHistoryButton = nullptr;
    QPushButton* m_dayButton = nullptr;
    QPushButton* m_monthButton = nullptr;
    QPushButton* m_weekButton = nullptr;
    QPushButton* m_yearButton = nullptr;
    QToolButton* m_previousButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
    ChartPageController* m_pageController = nullptr;
    bool m_isAnimationRun = false;
    QLabel* m_rangeTextField = nullptr;
    // Loads under way; the indicator spins until the last one has finished.
    int m_loads = 0;
    bool m_isObserving = false;
};

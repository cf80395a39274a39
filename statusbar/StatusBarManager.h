#pragma once
// The application's presence in the desktop's status area: the battery item with its icon and
// readings line, the flight-mode item, and the drop-down window both open. Main thread only.

#include "platform/StatusItem.h"
#include "statusbar/StatusBarImageController.h"
#include "statusbar/StatusBarImageVertically.h"
#include "statusbar/StatusBarMenu.h"
#include "statusbar/StatusBarPreferences.h"
#include "statusbar/StatusBarTitle.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApplicationService;
class Clock;
class HostStatistics;

class NotificationCenter;
class PreferencesManager;
class StatusBarService;
class SystemInformation;
class SystemSettingsService;
class Timer;

class StatusBarManager : public QObject {
    Q_OBJECT
public:
    using BatteryState = StatusBarPreferences::BatteryState;
    using ImageSet = std::vector<std::optional<StatusItem::Image>>;

    // What the application around the manager does for it; an unset entry does nothing.
    struct ApplicationHooks {
        std::function<void()> showMainWindow;
        std::function<void()> showPreferences;
        std::function<void()> terminate;
        std::function<bool()> isFlightMode;
    };

    // The manager that the composition root installed.
    static StatusBarManager& shared();
    static void setShared(StatusBarManager* manager);

    // `devicePixelRatio` 0 takes the screens' highest, rounded up to a whole number.
    StatusBarManager(StatusBarService& statusBar, ApplicationService* application,
                     SystemSettingsService* systemSettings, PreferencesManager& pref,
                     StatusBarPreferences& preferences, NotificationCenter& center, Clock& clock,
                     HostStatistics& hostStatistics, qreal devicePixelRatio = 0);
    ~StatusBarManager() override;

    void setApplicationHooks(ApplicationHooks hooks) { m_hooks = std::move(hooks); }

    // Observes "menuBarPrefDidUpdate" and "flightModeDidUpdate", builds the pieces, and becomes
    // the processor sampler's delegate.
    void start();
    void stop();

    void generateModificationFunctions();
    void updateStatusImage();
    void buildStatusMenu();
    void removeStatusItems();
    void stateDidChange();

    void showApplication();
    void showPreferences();
    void showEnergySaverPreferences();
    void quitApp();

    void menuWillOpen();
    void menuDidClose();

    void makeImageSets();
    void makeAlternateImageSets();
    void showIconFrame(int frame);
    std::optional<StatusItem::Image> imageAtIndex(int index, const ImageSet& list) const;
    void startChargingAnimation();
    void stopChargingAnimation();
    void showNextAnimationFrame();
    void updateTitle(const QString& trailingSeparator);

    // The frame for a charge: percent / 10 (vertical) or / 6.25, halves away from zero, 0 → 1;
    // nullopt for a charge from which no frame can be computed.
    static std::optional<int> frameNumber(double percent, bool vertical);
    // What the item's tooltip says: the charge, the power state and the time ("80%, 4:30 left").
    static QString toolTipText(BatteryState state, double percent, const QString& timeRemaining);
    // The user's menu-bar font, else the system font at 12.
    static QFont titleFont(const std::optional<QString>& name, float size);

    StatusItem* macBatteryItem() const { return m_macBatteryItem.get(); }
    StatusItem* flightModeItem() const { return m_flightModeItem.get(); }
    StatusBarMenu* statusBarMenu() const { return m_statusBarMenu; }
    // The menu each item opens.
    StatusBarMenu* batteryItemMenu() const { return m_batteryItemMenu; }
    StatusBarMenu* flightModeItemMenu() const { return m_flightModeItemMenu; }
    // The short menu of the four commands that a right click on either item opens; null until then.
    QMenu* contextMenu() const { return m_contextMenu; }
    bool isChargingAnimationRun() const { return m_isChargingAnimationRun; }
    double defaultAnimationInterval() const { return m_defaultAnimationInterval; }
    int maxImageNum() const { return m_maxImageNum; }
    int currentImageNum() const { return m_currentImageNum; }
    int animationImageNum() const { return m_animationImageNum; }
    bool isMenuDidOpen() const { return m_isMenuDidOpen; }
    const StatusBarTitle::Pieces& pieces() const { return m_pieces; }
    const ImageSet& images() const { return m_images; }
    const ImageSet& warnImages() const { return m_warnImages; }
    const ImageSet& chargingImages() const { return m_chargingImages; }
    const ImageSet& fullImages() const { return m_fullImages; }
    const ImageSet& alternateImages() const { return m_alternateImages; }
    const ImageSet& alternateChargingImages() const { return m_alternateChargingImages; }
    const ImageSet& alternateFullImages() const { return m_alternateFullImages; }
    SystemInformation& systemInformation() const { return *m_systemInformation; }
    StatusBarPreferences& statusBarPreferences() const { return m_statusBarPreferences; }

signals:
    // The panels follow these: a new reading while the menu is open, the menu opening, a sample.
    void batteryPanelNeedsUpdate();
    void menuPanelsWillShow();
    void cpuUsageDidUpdate(double system, double user, double idle);

private:
    class SamplerDelegate;
    void openMenu(StatusItem* item, StatusBarMenu* menu, QPoint position);
    void connectItem(StatusItem* item, std::function<StatusBarMenu*()> menu);
    void openContextMenu(QPoint position);
    void runCommand(StatusBarMenu::Command command);
    void reportImageError(const QString& message) const;
    const StatusBarImageController& renderer(bool vertical) const;
    ImageSet renderSet(bool vertical, bool bolt, std::optional<QColor> color) const;

    StatusBarService& m_statusBar;
    ApplicationService* m_application;
    SystemSettingsService* m_systemSettings;
    PreferencesManager& m_pref;
    NotificationCenter& m_center;
    Clock& m_clock;
    ApplicationHooks m_hooks;
    bool m_started = false;
    // Whether any build has decided for or against the battery item yet.
    bool m_itemDecided = false;

    std::unique_ptr<StatusItem> m_macBatteryItem;
    std::unique_ptr<StatusItem> m_flightModeItem;
    QPointer<StatusBarMenu> m_statusBarMenu;
    QPointer<StatusBarMenu> m_batteryItemMenu;
    QPointer<StatusBarMenu> m_flightModeItemMenu;
    QPointer<QMenu> m_contextMenu;
    bool m_isChargingAnimationRun = false;
    std::shared_ptr<Timer> m_chargingAnimationTimer;
    double m_defaultAnimationInterval = 0.5;
    int m_maxImageNum = 0;
    int m_currentImageNum = 0;
    int m_animationImageNum = 1;
    StatusBarImageController m_statusBarImageController;
    StatusBarImageVertically m_statusBarImageVertically;
    std::unique_ptr<SystemInformation> m_systemInformation;
    std::shared_ptr<SamplerDelegate> m_samplerDelegate;
    ImageSet m_alternateImages, m_alternateChargingImages, m_alternateFullImages, m_images, m_warnImages,
        m_chargingImages, m_fullImages;
    StatusBarPreferences& m_statusBarPreferences;
    StatusBarTitle::Pieces m_pieces;
    bool m_isMenuDidOpen = false;
};

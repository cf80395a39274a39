/*
 * Runs the status-area items: preference notifications rebuild the title pieces and image sets,
 * and flight-mode notifications add or drop the second item. A refresh goes through
 * updateStatusImage(), which first lets buildStatusMenu() create or remove the battery item, then
 * chooses a still frame or the charging animation, and ends with the title and tooltip. The image
 * sets are rendered ahead and looked up by frame, so they have to exist before a refresh. Both
 * items open one shared menu, and opening and closing it starts and stops the processor sampler.
 */
#include "statusbar/StatusBarManager.h"

#include "app/PreferencesManager.h"
#include "app/SystemInformation.h"
#include "app/SystemInformationDelegate.h"
#include "foundation/Clock.h"
#include "foundation/Localization.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/UsageReporter.h"
#include "platform/ApplicationService.h"
#include "platform/StatusBarService.h"
#include "platform/SystemSettingsService.h"
#include "powersaving/FlightModeManager.h"
#include "statusbar/StatusBarSettings.h"
#include "statusbar/UnavailableCommandAlert.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <cmath>
#include <limits>

// Passes processor samples on as the manager's signal. It holds a plain pointer, so the manager
// detaches it from the sampler in stop() and in its destructor.
class StatusBarManager::SamplerDelegate : public SystemInformationDelegate {
public:
    explicit SamplerDelegate(StatusBarManager* manager)
        : m_manager(manager) {}
    void systemInformationDidUpdate(double system, double user, double idle) override {
        emit m_manager->cpuUsageDidUpdate(system, user, idle);
    }

private:
    StatusBarManager* m_manager;
};

namespace {
// A fractional ratio goes up, 1.25 to 2, and without a QGuiApplication the ratio is 1.
qreal screensPixelRatio() {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return std::max<qreal>(1.0, std::ceil(ratio));
}
} // namespace

namespace {
// constinit guarantees initialisation at compile time, so no other static initialiser can run
// before this object is ready.
constinit SharedInstance<StatusBarManager> installedStatusBarManager("StatusBarManager");
}

StatusBarManager& StatusBarManager::shared() {
    return installedStatusBarManager.required();
}

void StatusBarManager::setShared(StatusBarManager* instance) {
    installedStatusBarManager.installOrReset(instance);
}

// The references are kept, so what they refer to must outlive the manager. The application and
// system settings pointers may be null and are tested before use. No item appears before start()
// or a direct call to one of the building methods.
StatusBarManager::StatusBarManager(StatusBarService& statusBar, ApplicationService* application,
                                   SystemSettingsService* systemSettings, PreferencesManager& pref,
                                   StatusBarPreferences& preferences, NotificationCenter& center,
                                   Clock& clock, HostStatistics& hostStatistics, qreal devicePixelRatio)
    : m_statusBar(statusBar)
    , m_application(application)
    , m_systemSettings(systemSettings)
    , m_pref(pref)
    , m_center(center)
    , m_clock(clock)
    , m_statusBarImageController(devicePixelRatio > 0 ? devicePixelRatio : screensPixelRatio())
    , m_statusBarImageVertically(devicePixelRatio > 0 ? devicePixelRatio : screensPixelRatio())
    , m_systemInformation(std::make_unique<SystemInformation>(hostStatistics, clock))
    , m_samplerDelegate(std::make_shared<SamplerDelegate>(this))
    , m_statusBarPreferences(preferences) {}

StatusBarManager::~StatusBarManager() {
    // Going away with the process: drop the items without changing how the application presents itself.
    m_center.removeObserver(this);
    // Detached first, because the delegate reaches back into this object.
    m_systemInformation->setDelegate({});
    stopChargingAnimation();
    m_macBatteryItem.reset();
    m_flightModeItem.reset();
    // Both menus are created without a parent, so nothing else deletes them. The QPointers read
    // null if a menu is already gone, and deleting null does nothing.
    delete m_statusBarMenu.data();
    delete m_contextMenu.data();
}

void StatusBarManager::start() {
    if (m_started)
        return;
    // Set before the first build, because buildStatusMenu() opens the main window only once the
    // manager is started.
    m_started = true;
    m_center.addObserver(this, PreferencesManager::menuBarPrefDidUpdateNotification,
                         [this](const Notification&) { generateModificationFunctions(); });
    m_center.addObserver(this, FlightModeManager::didUpdateNotification,
                         [this](const Notification&) { stateDidChange(); });
    generateModificationFunctions();
    m_systemInformation->setDelegate(m_samplerDelegate);
}

void StatusBarManager::stop() {
    if (!m_started)
        return;
    m_started = false;
    m_center.removeObserver(this);
    m_systemInformation->setDelegate({});
    removeStatusItems();
}

// Rebuilds everything that depends on preferences or on the power state. The pieces and the
// warning colour follow the state read during this call; updateStatusImage() alone does not renew
// them.
void StatusBarManager::generateModificationFunctions() {
    const BatteryState state = m_statusBarPreferences.currentState();
    const StatusBarSettings settings = StatusBarSettings::from(m_pref);
    // The callback captures this pointer and not the manager, so the pieces depend only on the
    // preferences object staying alive.
    StatusBarPreferences* preferences = &m_statusBarPreferences;
    m_pieces = StatusBarTitle::build(settings.forState(state), state,
                                     [preferences] { return StatusBarTitle::readingsOf(*preferences); });
    // Both groups of sets come before updateStatusImage(), which takes its frames from them; with
    // empty sets the icon would be blank.
    makeImageSets();
    makeAlternateImageSets();
    updateStatusImage();
}

// --- Items and menu ---

void StatusBarManager::buildStatusMenu() {
    // Runs on every refresh and so must be repeatable: an existing item and menu are kept. The
    // choice to show the item is stored per power state, so plugging in or unplugging can add or
    // remove it.
    const StatusBarSettings settings = StatusBarSettings::from(m_pref);
    if (!settings.forState(m_statusBarPreferences.currentState()).isShowBatteryStatus) {
        // Read before removeStatusItems() destroys the item, since the test below needs to know
        // whether one was there.
        const bool hadItem = m_macBatteryItem != nullptr;
        removeStatusItems();
        // There is no Dock icon here: the main window's taskbar entry is how the application stays
        // reachable, so it opens when the last item goes, or when there never was one.
        if (m_started && (hadItem || !m_itemDecided) && !m_flightModeItem)
            showApplication();
        // From here on, a refresh that still finds no item does not open the main window again.
        m_itemDecided = true;
        return;
    }
    m_itemDecided = true;
    if (!m_macBatteryItem) {
        m_macBatteryItem = m_statusBar.createItem("battery");
        // The menu does not exist yet at this point. The callback reads the pointer at the time of
        // the click, so it finds the menu assigned below.
        connectItem(m_macBatteryItem.get(), [this] { return m_batteryItemMenu.data(); });
        m_statusBarMenu = new StatusBarMenu();
        connect(m_statusBarMenu, &StatusBarMenu::willOpen, this, &StatusBarManager::menuWillOpen);
        connect(m_statusBarMenu, &StatusBarMenu::didClose, this, &StatusBarManager::menuDidClose);
        connect(m_statusBarMenu, &StatusBarMenu::commandTriggered, this, &StatusBarManager::runCommand);
        m_batteryItemMenu = m_statusBarMenu;
        // The flight-mode item opens the same menu, also after the battery item was rebuilt.
        if (m_flightModeItem)
            m_flightModeItemMenu = m_statusBarMenu;
    }
    // A refresh while the menu is open also has to reach the panels inside it.
    if (m_isMenuDidOpen)
        emit batteryPanelNeedsUpdate();
}

// Removes the battery item and the shared menu. The flight-mode item stays but loses its menu
// until buildStatusMenu() makes a new one. Without a battery item nothing happens, so the
// activation policy is left alone too.
void StatusBarManager::removeStatusItems() {
    if (!m_macBatteryItem)
        return;
    stopChargingAnimation();
    m_macBatteryItem.reset();
    if (m_statusBarMenu) {
        // The members are cleared before hide(), so a handler that the closing sets off no longer
        // finds this menu through the manager.
        StatusBarMenu* menu = m_statusBarMenu;
        m_statusBarMenu = nullptr;
        m_batteryItemMenu = nullptr;
        m_flightModeItemMenu = nullptr;
        menu->hide();
        // Deferred to the event loop, because this call may come from one of the menu's own
        // signals and must be able to return into it.
        menu->deleteLater();
    }
    // Without an item the application must stay reachable: a taskbar entry.
    if (m_application)
        m_application->setActivationPolicy(ApplicationService::ActivationPolicy::Regular);
}

// Works as a toggle: with an item present it is removed without asking the hook, and only without
// one does isFlightMode decide. It therefore counts on one notification per change.
void StatusBarManager::stateDidChange() {
    if (m_flightModeItem) {
        m_flightModeItem.reset();
        m_flightModeItemMenu = nullptr;
        return;
    }
    if (!m_hooks.isFlightMode || !m_hooks.isFlightMode())
        return;
    m_flightModeItem = m_statusBar.createItem("flightMode");
    StatusItem* item = m_flightModeItem.get();
    item->setImage(StatusBarImageController::flightModeIcon(m_statusBarImageController.devicePixelRatio()));
    item->setToolTip(Localization::text("Flight Mode"));
    connectItem(item, [this] { return m_flightModeItemMenu.data(); });
    // May be null when the battery item is hidden. openMenu() then ignores the click, and
    // buildStatusMenu() fills the pointer in once it creates a menu.
    m_flightModeItemMenu = m_statusBarMenu;
}

// Takes a function in place of a menu pointer because the menu can be replaced during the item's
// life. Capturing the bare item is fine: it is the sender, so the connection ends with it.
void StatusBarManager::connectItem(StatusItem* item, std::function<StatusBarMenu*()> menu) {
    connect(item, &StatusItem::activated, this,
            [this, item, menu](QPoint position) { openMenu(item, menu(), position); });
    // A middle click opens the main window, as a taskbar entry's would.
    connect(item, &StatusItem::secondaryActivated, this, [this] { showApplication(); });
    connect(item, &StatusItem::contextMenuRequested, this, &StatusBarManager::openContextMenu);
}

void StatusBarManager::openContextMenu(QPoint position) {
    // Built on the first request and reused afterwards, so its texts are looked up once.
    if (!m_contextMenu) {
        m_contextMenu = new QMenu();
        m_contextMenu->setObjectName("statusBarContextMenu");
        const std::pair<StatusBarMenu::Command, const char*> commands[] = {
            {StatusBarMenu::Command::showApplication, "Show Korvalen"},
            {StatusBarMenu::Command::showPreferences, "Open Korvalen Preferences"},
            {StatusBarMenu::Command::showEnergySaverPreferences, "Open Energy Saver Preferences"},
            {StatusBarMenu::Command::quitApp, "Quit Korvalen"}};
        for (const auto& [command, key] : commands) {
            if (command == StatusBarMenu::Command::quitApp)
                m_contextMenu->addSeparator();
            QAction* action = m_contextMenu->addAction(Localization::text(key));
            action->setObjectName(StatusBarMenu::commandName(command));
            // The command is captured by value, since the array it comes from is gone when the
            // action fires.
            connect(action, &QAction::triggered, this, [this, command = command] { runCommand(command); });
        }
    }
    if (m_statusBarMenu)
        m_statusBarMenu->hide();
    // A null position means the click's place is unknown, so the cursor's is used. QPoint also
    // counts (0, 0) as null.
    m_contextMenu->popup(position.isNull() ? QCursor::pos() : position);
}

// A click while the menu is open changes nothing: the highlight stays with the item that opened it
// and no second didClose connection is made.
void StatusBarManager::openMenu(StatusItem* item, StatusBarMenu* menu, QPoint position) {
    if (!menu || menu->isOpen())
        return;
    item->setHighlighted(true);
    // The item can be destroyed before its menu closes, as in removeStatusItems(), so the handler
    // checks a guarded pointer.
    QPointer<StatusItem> highlighted(item);
    // Connected before popup() and for one close only. A lasting connection would be added at each
    // opening, and they would pile up on the shared menu.
    connect(
        menu, &StatusBarMenu::didClose, this,
        [highlighted] {
            if (highlighted)
                highlighted->setHighlighted(false);
        },
        Qt::SingleShotConnection);
    menu->popup(position);
}

// Serves both the drop-down menu and the context menu, so a command behaves the same from either.
void StatusBarManager::runCommand(StatusBarMenu::Command command) {
    switch (command) {
    case StatusBarMenu::Command::showApplication:
        return showApplication();
    case StatusBarMenu::Command::showPreferences:
        return showPreferences();
    case StatusBarMenu::Command::showEnergySaverPreferences:
        return showEnergySaverPreferences();
    case StatusBarMenu::Command::quitApp:
        return quitApp();
    }
}

void StatusBarManager::showApplication() {
    if (m_hooks.showMainWindow)
        m_hooks.showMainWindow();
}

void StatusBarManager::showPreferences() {
    if (m_hooks.showPreferences)
        m_hooks.showPreferences();
}

void StatusBarManager::showEnergySaverPreferences() {
    // A desktop whose settings we cannot open is told about rather than left silent.
    if (!m_systemSettings || !m_systemSettings->openPowerSettings())
        UnavailableCommandAlert::show(Localization::text("Alert.NoPowerSettings"));
}

void StatusBarManager::quitApp() {
    if (m_hooks.terminate)
        m_hooks.terminate();
}

// The panels are told to refresh before adjustSize(), so that content they change in response
// counts towards the window's size. Sampling starts last and ends in menuDidClose().
void StatusBarManager::menuWillOpen() {
    if (m_pref.isShareAnonymousUsageData())
        UsageReporter::shared().trackEvent("Show Window", {{"Window", "StatusBarMenu"}});
    m_isMenuDidOpen = true;
    emit batteryPanelNeedsUpdate();
    emit menuPanelsWillShow();
    if (m_statusBarMenu)
        m_statusBarMenu->adjustSize();
    m_systemInformation->startSampling();
}

void StatusBarManager::menuDidClose() {
    m_isMenuDidOpen = false;
    m_systemInformation->stopSampling();
}

// --- Icon ---

const StatusBarImageController& StatusBarManager::renderer(bool vertical) const {
    // Both operands are lvalues, so the result is a reference to the base class and not a sliced
    // copy; renderImage() still reaches the upright override.
    return vertical ? m_statusBarImageVertically : m_statusBarImageController;
}

// Renders frames 1 to 10 or 1 to 16, so frame n sits at index n - 1. A frame that fails to render
// keeps its place as an empty optional, which keeps the later indexes right.
StatusBarManager::ImageSet StatusBarManager::renderSet(bool vertical, bool bolt,
                                                       std::optional<QColor> color) const {
    ImageSet set;
    const int frames = vertical ? 10 : 16;
    set.reserve(frames);
    for (int n = 1; n <= frames; ++n)
        set.push_back(renderer(vertical).renderImage(n, bolt, color));
    return set;
}

// Each set takes its orientation from its own power state, so the sets can differ in length. The
// charging and full sets carry the bolt.
void StatusBarManager::makeImageSets() {
    const StatusBarSettings s = StatusBarSettings::from(m_pref);
    const bool onBattery = m_statusBarPreferences.currentState() == BatteryState::onBattery;
    m_images = renderSet(s.onBattery.isVerticallyIcon, false, std::nullopt);
    m_chargingImages = renderSet(
        s.charging.isVerticallyIcon, true,
        s.isIconColoredCharging ? std::optional(StatusBarImageController::paletteOrange()) : std::nullopt);
    m_fullImages = renderSet(s.charged.isVerticallyIcon, true,
                             s.isIconColoredCharged ? std::optional(StatusBarImageController::paletteGreen())
                                                    : std::nullopt);
    // Red needs both the preference and a build made on battery. Otherwise this set looks the same
    // as m_images, so showIconFrame() can choose it without checking the preference.
    m_warnImages =
        renderSet(s.onBattery.isVerticallyIcon, false,
                  s.isIconWarnOnBattery && onBattery ? std::optional(StatusBarImageController::paletteRed())
                                                     : std::nullopt);
}

// The alternate images are never coloured, whatever the preferences say, but must match the main
// sets in orientation because both are read with the same index.
void StatusBarManager::makeAlternateImageSets() {
    const StatusBarSettings s = StatusBarSettings::from(m_pref);
    m_alternateImages = renderSet(s.onBattery.isVerticallyIcon, false, std::nullopt);
    m_alternateChargingImages = renderSet(s.charging.isVerticallyIcon, true, std::nullopt);
    m_alternateFullImages = renderSet(s.charged.isVerticallyIcon, true, std::nullopt);
}

std::optional<int> StatusBarManager::frameNumber(double percent, bool vertical) {
    // At 80% the upright icon gets frame 8, and the horizontal one 80 / 6.25 = 12.8, so frame 13.
    const double frame = std::round(percent / (vertical ? 10.0 : 6.25));
    // Tested before the cast, because converting NaN or a value outside int's range is undefined
    // behaviour.
    if (!std::isfinite(frame) || std::abs(frame) > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    // An upright icon at 3% rounds to 0 and shows frame 1. Negative results and those past the
    // last frame go through unchanged; imageAtIndex() limits them.
    return frame == 0 ? 1 : int(frame);
}

void StatusBarManager::updateStatusImage() {
    // Comes first because it may create or remove the item that the rest of this method works on.
    buildStatusMenu();
    if (!m_macBatteryItem)
        return;
    const StatusBarSettings settings = StatusBarSettings::from(m_pref);
    const BatteryState state = m_statusBarPreferences.currentState();
    const StatusBarSettings::State& shown = settings.forState(state);
    // Stays empty when no icon is shown, so the title gets a space only when it stands next to an
    // icon.
    QString separator;
    if (shown.isShowIcon && !m_statusBarPreferences.hasBattery()) {
        // An empty outline: there is no charge to draw.
        stopChargingAnimation();
        // Drawn directly because the prepared sets begin at frame 1 and hold no frame 0.
        const StatusBarImageController& drawer = renderer(shown.isVerticallyIcon);
        m_macBatteryItem->setImage(drawer.renderImage(0, false, std::nullopt).value_or(StatusItem::Image{}));
        m_macBatteryItem->setAlternateImage(
            drawer.renderImage(0, false, std::nullopt).value_or(StatusItem::Image{}));
        separator = QStringLiteral(" ");
    } else if (shown.isShowIcon) {
        // A charge that is not a number keeps the last frame.
        if (const std::optional<int> frame =
                frameNumber(m_statusBarPreferences.currentPercent(), shown.isVerticallyIcon))
            m_currentImageNum = *frame;
        // The animation needs all four conditions; if one fails, the icon stands still at the
        // current frame.
        if (m_statusBarPreferences.isCurrentCharging() &&
            m_statusBarPreferences.isCurrentExternalChargeCapable() && state == BatteryState::charging &&
            !settings.isDisableAnimationsCharging) {
            // Does nothing if the animation already runs with the same frame count. A changed
            // charge then takes effect when the sequence next starts over.
            startChargingAnimation();
        } else {
            stopChargingAnimation();
            // The number is 0 until a first usable charge arrives; imageAtIndex() turns that into
            // the first image.
            showIconFrame(m_currentImageNum);
        }
        separator = QStringLiteral(" ");
    } else {
        stopChargingAnimation();
        m_macBatteryItem->setImage({});
        m_macBatteryItem->setAlternateImage({});
    }
    updateTitle(separator);
}

// Chooses the sets by power state, with the low-charge warning considered only on battery. The
// frame counts from 1.
void StatusBarManager::showIconFrame(int frame) {
    const StatusBarSettings settings = StatusBarSettings::from(m_pref);
    const BatteryState state = m_statusBarPreferences.currentState();
    // The limit itself is included: with a limit of 20, a charge of exactly 20% warns.
    const bool warning = state == BatteryState::onBattery &&
                         settings.iconWarnsChargeBelowOnBattery >= m_statusBarPreferences.currentPercent();
    const ImageSet* set = &m_images;
    const ImageSet* alternate = &m_alternateImages;
    if (state == BatteryState::fullyCharged) {
        set = &m_fullImages;
        alternate = &m_alternateFullImages;
    } else if (state == BatteryState::charging) {
        set = &m_chargingImages;
        alternate = &m_alternateChargingImages;
    } else if (warning) {
        set = &m_warnImages;
    }
    const std::optional<StatusItem::Image> image = imageAtIndex(frame - 1, *set);
    const std::optional<StatusItem::Image> alternateImage = imageAtIndex(frame - 1, *alternate);
    if (!m_macBatteryItem)
        return;
    m_macBatteryItem->setImage(image.value_or(StatusItem::Image{}));
    m_macBatteryItem->setAlternateImage(alternateImage.value_or(StatusItem::Image{}));
}

void StatusBarManager::reportImageError(const QString& message) const {
    if (m_pref.isShareAnonymousUsageData())
        UsageReporter::shared().trackError("10", message);
}

// Returns the nearest valid image for an index out of range and reports it: index 17 in a set of
// 16 gives index 15. Only an empty set, or a slot whose rendering failed, yields nothing.
std::optional<StatusItem::Image> StatusBarManager::imageAtIndex(int index, const ImageSet& list) const {
    if (list.empty()) {
        reportImageError("images.count == 0");
        return std::nullopt;
    }
    if (index < 0) {
        reportImageError(QStringLiteral("index < 0: %1").arg(index));
        index = 0;
    } else if (index >= int(list.size())) {
        reportImageError(QStringLiteral("index: %1 > count %2").arg(index).arg(list.size()));
        index = int(list.size()) - 1;
    }
    return list[size_t(index)];
}

void StatusBarManager::startChargingAnimation() {
    // Has to match the frame counts in renderSet().
    const int lastFrame = StatusBarSettings::from(m_pref).charging.isVerticallyIcon ? 10 : 16;
    // A changed orientation changes the frame count, so a running animation is stopped and begun
    // anew with the new limit.
    if (lastFrame != m_maxImageNum && m_isChargingAnimationRun)
        stopChargingAnimation();
    if (m_isChargingAnimationRun)
        return;
    m_isChargingAnimationRun = true;
    m_animationImageNum = m_currentImageNum;
    m_maxImageNum = lastFrame;
    if (m_chargingAnimationTimer)
        m_chargingAnimationTimer->invalidate();
    // The repeating callback captures this object, so the timer must be invalidated before the
    // manager goes; the destructor does so through stopChargingAnimation().
    m_chargingAnimationTimer =
        m_clock.scheduleTimer(m_defaultAnimationInterval, true, [this](Timer&) { showNextAnimationFrame(); });
    // Shows the first frame at once; the timer would bring it only after a full interval.
    showNextAnimationFrame();
}

void StatusBarManager::stopChargingAnimation() {
    if (!m_isChargingAnimationRun)
        return;
    m_isChargingAnimationRun = false;
    if (m_chargingAnimationTimer)
        m_chargingAnimationTimer->invalidate();
    m_chargingAnimationTimer.reset();
}

// Runs from the current charge up to the last frame, then starts over. Upright at 80% this gives
// 8, 9, 10, 8, 9, 10. When the charge is already at the last frame it steps back by one, giving
// 10, 9, 10, 9, so the icon still moves.
void StatusBarManager::showNextAnimationFrame() {
    if (m_animationImageNum > m_maxImageNum)
        m_animationImageNum = m_currentImageNum == m_maxImageNum ? m_maxImageNum - 1 : m_currentImageNum;
    showIconFrame(m_animationImageNum);
    ++m_animationImageNum;
}

// --- Title ---

QFont StatusBarManager::titleFont(const std::optional<QString>& name, float size) {
    // A family that is not installed falls through to the system font, where Qt would otherwise
    // substitute one of its own choice.
    if (name && !name->isEmpty() && QFontDatabase::hasFamily(*name)) {
        QFont font(*name);
        // Qt accepts only positive point sizes, so with zero or less the font keeps its default
        // size.
        if (size > 0)
            font.setPointSizeF(size);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    return font;
}

// Sets the text and the tooltip together, so that both reflect the same refresh. The separator is
// handed to compose() along with the pieces.
void StatusBarManager::updateTitle(const QString& trailingSeparator) {
    if (!m_macBatteryItem)
        return;
    const StatusBarSettings settings = StatusBarSettings::from(m_pref);
    m_macBatteryItem->setTitle(StatusBarTitle::compose(m_pieces, trailingSeparator),
                               titleFont(settings.menuBarFontName, settings.menuBarFontSize));
    m_macBatteryItem->setToolTip(m_statusBarPreferences.hasBattery()
                                     ? toolTipText(m_statusBarPreferences.currentState(),
                                                   m_statusBarPreferences.currentPercent(),
                                                   m_statusBarPreferences.currentTimeRemaining())
                                     : Localization::text("No battery"));
}

QString StatusBarManager::toolTipText(BatteryState state, double percent, const QString& timeRemaining) {
    // A charge that cannot be formatted reads "---%".
    const QString charge =
        StatusBarTitle::formatPercent(percent, false).value_or(QStringLiteral("---")) + QLatin1Char('%');
    switch (state) {
    case BatteryState::fullyCharged:
        return Localization::format("StatusItem.ToolTipCharged", {charge});
    case BatteryState::charging:
        return Localization::format("StatusItem.ToolTipCharging", {charge, timeRemaining});
    case BatteryState::onBattery:
        // The on-battery text is returned after the switch, so every path through the function
        // returns a string.
        break;
    }
    return Localization::format("StatusItem.ToolTipOnBattery", {charge, timeRemaining});
}

/*
 * Turns show requests and menu commands into windows, pages and links. The main window is built
 * here; the others come from registered factories, and a controller once made is reused for later
 * requests until it is released. Page commands go through showScreen() to the main window's
 * content, while the check mark moves separately, in selectMenuItem() or resetCurrentMenuItem().
 * The content holds this object as its delegate, so that link is cut before the manager goes or
 * the controller is released. Web and mail links share openURL(), which opens nothing until an
 * opener is set.
 */
#include "windows/WindowManager.h"

#include "foundation/Localization.h"
#include "foundation/UsageReporter.h"
#include "statusbar/UnavailableCommandAlert.h"
#include "windows/MainViewController.h"
#include "windows/Window.h"
#include "windows/WindowController.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace {

// Ends a modal session when its window is hidden or destroyed.
class ModalSessionWatcher : public QObject {
public:
    ModalSessionWatcher(QWidget* window, QEventLoop& loop)
        : QObject(window)
        , m_loop(loop) {
        window->installEventFilter(this);
    }
    ~ModalSessionWatcher() override { m_loop.quit(); }

protected:
    // Only observes: the base filter returns false, so the window still handles its own hide or
    // close.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Must outlive the watcher, whose destructor calls quit().
    QEventLoop& m_loop;
};

} // namespace

WindowManager::WindowManager(UsageReporter& usage, std::function<bool()> isSharingUsageData, QObject* parent)
    : QObject(parent)
    , m_usage(usage)
    , m_isSharingUsageData(std::move(isSharingUsageData))
    , m_menuListPath(MainViewController::defaultMenuListPath()) {
    // The last argument is the screen tag that showScreen() casts to MainViewController::Screen.
    // It equals the item's position in m_menuItemCollection, so a new page has to keep both in
    // step.
    m_saveBatteryPowerMenuItem = makePageItem("saveBatteryPowerMenuItem", "Save Battery Power", 2);
    m_energyMenuItem = makePageItem("energyMenuItem", "Energy", 1);
    m_batteryHealthMenuItem = makePageItem("batteryHealthMenuItem", "Battery Health", 0);
    m_historyMenuItem = makePageItem("historyMenuItem", "History", 3);
    m_detailsMenuItem = makePageItem("detailsMenuItem", "Details", 4);
    // Not checkable and not in the collection, so it never becomes the current item. With five
    // page items, selectMenuItem(5) is out of range and leaves the mark where it was.
    m_batteryUsageMenuItem = new QAction(Localization::text("Battery Usage"), this);
    m_batteryUsageMenuItem->setData(5);
    connect(m_batteryUsageMenuItem, &QAction::triggered, this, [this] { showScreen(5); });
    m_menuItemCollection = {m_batteryHealthMenuItem, m_energyMenuItem, m_saveBatteryPowerMenuItem,
                            m_historyMenuItem, m_detailsMenuItem};
    // Current but not yet checked; the mark appears with the first selectMenuItem() or
    // resetCurrentMenuItem().
    m_currentMenuItem = m_menuItemCollection.first();
}

// Members are destroyed after this body runs, so the main window's content outlives it for a
// moment and must not keep a delegate pointer to a manager that is going away.
WindowManager::~WindowManager() {
    if (MainViewController* content = mainViewController())
        content->setDelegate(nullptr);
}

QAction* WindowManager::makePageItem(const char* objectName, const char* title, int tag) {
    auto* item = new QAction(Localization::text(title), this);
    item->setObjectName(QString::fromLatin1(objectName));
    item->setCheckable(true);
    item->setData(tag);
    // Qt toggles a checkable action before it emits triggered, so the handler has to undo that.
    // With Energy current, a click on History checks History, and the handler unchecks it again
    // before asking for the page. setChecked() does not emit triggered, so this cannot recurse.
    connect(item, &QAction::triggered, this, [this, item, tag] {
        // The check mark follows the page that is showing, not the click.
        item->setChecked(item == m_currentMenuItem);
        showScreen(tag);
    });
    return item;
}

void WindowManager::populateMenuBar(QMenuBar* menuBar) {
    QMenu* application =
        menuBar->addMenu(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Korvalen")
                                                                       : QCoreApplication::applicationName());
    QAction* about =
        application->addAction(Localization::text("About Korvalen"), this, [this] { showAbout(); });
    about->setObjectName(QStringLiteral("aboutMenuItem"));
    about->setMenuRole(QAction::AboutRole);
    application->addSeparator();
    application->addAction(Localization::text("Preferences…"), this, [this] { showPreferences(); });
    application->addSeparator();
    application->addAction(Localization::text("Quit Korvalen"), qApp, &QCoreApplication::quit);

    QMenu* view = menuBar->addMenu(Localization::text("View"));
    // These are the manager's own actions, not copies: they outlive the menu bar, and a main
    // window built later shows the same check marks.
    view->addActions(m_menuItemCollection);
    view->addSeparator();
    view->addAction(m_batteryUsageMenuItem);

    QMenu* help = menuBar->addMenu(Localization::text("Help"));
    help->addAction(Localization::text("Support Center"), this, [this] { showSupportCenter(); });
    help->addAction(Localization::text("License Agreement"), this, [this] { showLicenseAgreement(); });
    help->addSeparator();
    help->addAction(Localization::text("Tell a Friend"), this, [this] { tellFriend(); });
}

// Registering a name again replaces its factory, but a controller already made from the old one
// stays in use.
void WindowManager::registerStoryboard(const QString& name, ControllerFactory factory) {
    m_storyboards.insert(name, std::move(factory));
}

std::unique_ptr<WindowController> WindowManager::instantiate(const QString& storyboard) {
    const auto found = m_storyboards.constFind(storyboard);
    // An empty std::function is caught here too, since calling one throws.
    if (found == m_storyboards.constEnd() || !*found)
        return nullptr;
    return (*found)();
}

std::unique_ptr<WindowController> WindowManager::makeMainWindowController() {
    // Captured by value, so a path or storyboard set later affects only the next controller made.
    const QString menuListPath = m_menuListPath;
    ScreensStoryboard* screens = m_screens;
    auto controller = std::make_unique<WindowController>([this, menuListPath, screens] {
        auto window = std::make_unique<Window>();
        window->setObjectName(QStringLiteral("MainWindow"));
        window->setWindowTitle(QCoreApplication::applicationName().isEmpty()
                                   ? QStringLiteral("Korvalen")
                                   : QCoreApplication::applicationName());
        window->setCentralWidget(new MainViewController(menuListPath, screens));
        window->resize(960, 620);
        populateMenuBar(window->menuBar());
        return window;
    });
    // Connected before anyone calls window(), because windowDidLoad is emitted during that first
    // load and a later connection would miss it.
    connect(controller.get(), &WindowController::windowDidLoad, this, [this](WindowController* loaded) {
        if (auto* content = qobject_cast<MainViewController*>(loaded->contentViewController()))
            content->setDelegate(this);
    });
    return controller;
}

void WindowManager::sendShowWindowEvent(const QString& window) {
    // The answer is asked for at each event, so a changed setting takes effect at once. Without a
    // callback nothing is sent.
    if (m_isSharingUsageData && m_isSharingUsageData())
        m_usage.trackEvent(QString::fromLatin1(showWindowEvent), {{QStringLiteral("Window"), window}});
}

// Taking the pointer by reference lets the first call fill the manager's own member. If the
// factory yields nothing the member stays null, and the next request tries again.
WindowController* WindowManager::showingController(std::unique_ptr<WindowController>& controller,
                                                   const QString& storyboard) {
    sendShowWindowEvent(storyboard);
    if (!controller)
        controller = instantiate(storyboard);
    return controller.get();
}

void WindowManager::activate() {
    if (m_activate)
        m_activate();
}

void WindowManager::showMainWindow() {
    sendShowWindowEvent(QStringLiteral("Main"));
    if (!m_windowController)
        m_windowController = makeMainWindowController();
    // Loads the window ahead of showing it, so the content has its delegate before it becomes
    // visible; showWindow() then finds the same window.
    m_windowController->window();
    activate();
    m_windowController->showWindow();
}

void WindowManager::showPreferences() {
    if (!showingController(m_preferencesWindowController, QStringLiteral("Preferences")))
        return;
    activate();
    m_preferencesWindowController->showWindow();
}

void WindowManager::showPermissionAlert() {
    if (!showingController(m_permissionWindowController, QStringLiteral("PermissionAlert")))
        return;
    QWidget* window = m_permissionWindowController->window();
    if (!window)
        return;
    activate();
    // Set before showing, because a modality change on a visible window takes effect only after it
    // is hidden and shown again.
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop session;
    auto* watcher = new ModalSessionWatcher(window, session);
    m_permissionWindowController->showWindow();
    // A quit() that comes before exec() is not remembered. If the window is already hidden here,
    // the loop would wait for a hide event that has passed.
    if (window->isVisible()) {
        // Keeps the enclosing session, so that a nested call hands it back when done and
        // stopModal() ends the innermost one.
        QEventLoop* outer = std::exchange(m_modalSession, &session);
        session.exec();
        m_modalSession = outer;
    }
    window->removeEventFilter(watcher);
    delete watcher;
}

void WindowManager::stopModal() {
    if (m_modalSession)
        m_modalSession->quit();
}

void WindowManager::showAbout() {
    // Does not go through showingController(), which would send a usage event of its own.
    if (!m_aboutWindowController)
        m_aboutWindowController = instantiate(QStringLiteral("About"));
    if (!m_aboutWindowController)
        return;
    activate();
    m_aboutWindowController->showWindow();
}

// Unlike the preferences, the widget is shown without running the activator.
void WindowManager::showWidget() {
    if (showingController(m_widgetWindowController, QStringLiteral("Widget")))
        m_widgetWindowController->showWindow();
}

void WindowManager::showAppHelper() {
    if (showingController(m_appHelperWindowController, QStringLiteral("AppHelper")))
        m_appHelperWindowController->showWindow();
}

void WindowManager::release(std::unique_ptr<WindowController>& controller) {
    if (!controller)
        return;
    controller->close();
    // Emptying the pointer at once means the next show request makes a new controller, while the
    // old one and its window wait for the event loop to delete them.
    controller.release()->deleteLater();
}

void WindowManager::releaseWindowController() {
    // Done first, because mainViewController() finds nothing once release() has emptied the
    // pointer, yet the content lives on until the deferred deletion.
    if (MainViewController* content = mainViewController())
        content->setDelegate(nullptr);
    release(m_windowController);
}

void WindowManager::releasePreferencesWindowController() {
    release(m_preferencesWindowController);
}

void WindowManager::releaseWidgetWindowController() {
    release(m_widgetWindowController);
}

void WindowManager::releaseAppHelperWindowController() {
    release(m_appHelperWindowController);
}

MainViewController* WindowManager::mainViewController() const {
    if (!m_windowController || !m_windowController->isWindowLoaded())
        return nullptr;
    return qobject_cast<MainViewController*>(m_windowController->contentViewController());
}

void WindowManager::resetCurrentMenuItem() {
    if (m_currentMenuItem)
        m_currentMenuItem->setChecked(false);
    m_currentMenuItem = m_menuItemCollection.isEmpty() ? nullptr : m_menuItemCollection.first();
    if (m_currentMenuItem)
        m_currentMenuItem->setChecked(true);
}

// Moves only the mark and does not call showScreen(), so a page change reported here starts no
// second one.
void WindowManager::selectMenuItem(int index) {
    if (index < 0 || index >= m_menuItemCollection.size())
        return;
    if (m_currentMenuItem)
        m_currentMenuItem->setChecked(false);
    m_currentMenuItem = m_menuItemCollection.at(index);
    m_currentMenuItem->setChecked(true);
}

void WindowManager::showScreen(int tag) {
    // Checked before the cast, so no value beyond the last screen reaches the content. If the main
    // window is not loaded, the command does nothing.
    if (tag < 0 || tag > static_cast<int>(MainViewController::Screen::batteryUsage))
        return;
    if (MainViewController* content = mainViewController())
        content->selectMenuRow(static_cast<MainViewController::Screen>(tag));
}

void WindowManager::showSupportCenter() {
    // The path starts with a slash, so a host that ends in one would give a double slash.
    openURLOrSayWhy(m_websiteHost + QLatin1String(supportCenterPath), "Alert.NoBrowser");
}

void WindowManager::showLicenseAgreement() {
    openURLOrSayWhy(m_websiteHost + QLatin1String(licenseAgreementPath), "Alert.NoBrowser");
}

void WindowManager::openURLOrSayWhy(const QString& text, const char* reasonKey) {
    if (!openURL(text))
        UnavailableCommandAlert::show(Localization::format(reasonKey, {text}));
}

QString WindowManager::tellFriendBody(const QString& websiteHost) {
    return QStringLiteral("Hi,\n"
                          "I use Korvalen to keep an eye on my battery and on the apps that drain it.\n"
                          "Have a look: %1")
        .arg(websiteHost);
}

// Non-letters become percent codes of their UTF-8 bytes: "Hi, 5" gives "Hi%2C%20%35". An ampersand
// or equals sign in the text therefore cannot split the mail link's fields.
QString WindowManager::encodeAllowingLetters(const QString& text) {
    // Qt leaves digits and "-._~" alone unless told to encode them too.
    return QString::fromLatin1(
        QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral("0123456789-._~")));
}

QString WindowManager::composeTellFriendMail() const {
    const QString subject =
        QStringLiteral("SUBJECT=") + encodeAllowingLetters(QString::fromLatin1(tellFriendSubject));
    const QString body = QStringLiteral("BODY=") + encodeAllowingLetters(tellFriendBody(m_websiteHost));
    // No recipient: the user picks the friend in the mail application.
    const QString recipient;
    // The separators are added after encoding, so they alone keep their meaning in the link.
    return QStringLiteral("mailto:") + recipient + QLatin1Char('?') + subject + QLatin1Char('&') + body;
}

void WindowManager::tellFriend() {
    openURLOrSayWhy(composeTellFriendMail(), "Alert.NoMailApplication");
}

bool WindowManager::openURL(const QString& text) {
    // Strict mode rejects malformed text instead of repairing it. The scheme is tested as well,
    // because a relative link such as "page/one" counts as valid.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !m_openURL)
        return false;
    return m_openURL(url);
}

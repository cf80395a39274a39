#pragma once
// Opens the application's top-level windows for AppDelegate, keeping one controller per window so
// that a second request brings the same window forward; owns the menu bar's page items with their
// check marks, and answers the menu bar's commands.

#include "windows/MainViewControllerDelegate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class MainViewController;
class QAction;
class QEventLoop;
class QMenuBar;
class ScreensStoryboard;
class UsageReporter;
class WindowController;

class WindowManager : public QObject, public MainViewControllerDelegate {
    Q_OBJECT
public:
    using ControllerFactory = std::function<std::unique_ptr<WindowController>()>;

    static constexpr const char* showWindowEvent = "Show Window";
    static constexpr const char* supportCenterPath = "/en/contact-support";
    static constexpr const char* licenseAgreementPath = "/user-agreement";
    static constexpr const char* tellFriendSubject = "Check out the Korvalen app";

    // "Show Window" events are sent only while `isSharingUsageData` answers yes.
    WindowManager(UsageReporter& usage, std::function<bool()> isSharingUsageData, QObject* parent = nullptr);
    ~WindowManager() override;

    // How a shown window brings the application forward (a taskbar entry, then activation
    // ignoring other applications), and how links reach the user's default handler.
    void setActivator(std::function<void()> activate) { m_activate = std::move(activate); }
    void setUrlOpener(std::function<bool(const QUrl&)> openURL) { m_openURL = std::move(openURL); }
    // Scheme and host of the maker's web pages.
    void setWebsiteHost(const QString& host) { m_websiteHost = host; }
    QString websiteHost() const { return m_websiteHost; }
    // Where the main window's menu and pages come from.
    void setMenuListPath(const QString& path) { m_menuListPath = path; }
    void setScreensStoryboard(ScreensStoryboard* storyboard) { m_screens = storyboard; }

    // The window storyboards other than "Main": "Preferences", "PermissionAlert", "Widget",
    // "AppHelper" and "About". A storyboard without a factory, or one that makes nothing, shows nothing.
    void registerStoryboard(const QString& name, ControllerFactory factory);

    void showMainWindow();
    void showPreferences();
    // Returns when the alert's window has closed or stopModal() was called.
    void showPermissionAlert();
    // Ends the modal session of the permission alert, if one runs; its window stays as it is.
    void stopModal();
    // The About window from the "About" storyboard; its content reports the showing itself.
    void showAbout();
    void showWidget();
    void showAppHelper();

    WindowController* windowController() const { return m_windowController.get(); }
    WindowController* preferencesWindowController() const { return m_preferencesWindowController.get(); }
    WindowController* permissionWindowController() const { return m_permissionWindowController.get(); }
    WindowController* widgetWindowController() const { return m_widgetWindowController.get(); }
    WindowController* appHelperWindowController() const { return m_appHelperWindowController.get(); }
    WindowController* aboutWindowController() const { return m_aboutWindowController.get(); }
    // Closes the window if loaded and forgets the controller; the window goes once the present
    // event is handled, since this may run inside the window's own close handling.
    void releaseWindowController();
    void releasePreferencesWindowController();
    void releaseWidgetWindowController();
    void releaseAppHelperWindowController();
    // The main window's content, when it is the main view controller.
    MainViewController* mainViewController() const;

    // The page items, in the order battery health, energy, save battery power, history, details.
    QAction* batteryHealthMenuItem() const { return m_batteryHealthMenuItem; }
    QAction* energyMenuItem() const { return m_energyMenuItem; }
    QAction* saveBatteryPowerMenuItem() const { return m_saveBatteryPowerMenuItem; }
    QAction* historyMenuItem() const { return m_historyMenuItem; }
    QAction* detailsMenuItem() const { return m_detailsMenuItem; }
    const QList<QAction*>& menuItemCollection() const { return m_menuItemCollection; }
    QAction* currentMenuItem() const { return m_currentMenuItem; }
    // Unchecks the current page item and checks the first one.
    void resetCurrentMenuItem();
    // Fills a window's menu bar with the application's menus.
    void populateMenuBar(QMenuBar* menuBar);

    // Moves the check mark to the page item at `index`; an index outside the items is ignored.
    void selectMenuItem(int index) override;

    // Menu commands. Tags 0 to 5 are screen codes; others are ignored.
    void showScreen(int tag);
    void showSupportCenter();
    void showLicenseAgreement();
    void tellFriend();

    // "mailto:?SUBJECT=…&BODY=…" with every character of subject and body but letters encoded.
    QString composeTellFriendMail() const;
    static QString tellFriendBody(const QString& websiteHost);
    static QString encodeAllowingLetters(const QString& text);
    // Opens the text as a link when it forms a valid one.
    bool openURL(const QString& text);
    // Opens `text`, or tells the user why it could not be (the text of `reasonKey`, with %1 the link).
    void openURLOrSayWhy(const QString& text, const char* reasonKey);

private:
    std::unique_ptr<WindowController> makeMainWindowController();
    std::unique_ptr<WindowController> instantiate(const QString& storyboard);
    void sendShowWindowEvent(const QString& window);
    // Reports the window as shown, then gives its controller, made from the storyboard of the
    // same name on first use; nullptr when there is no such storyboard.
    WindowController* showingController(std::unique_ptr<WindowController>& controller,
                                        const QString& storyboard);
    void activate();
    QAction* makePageItem(const char* objectName, const char* title, int tag);
    static void release(std::unique_ptr<WindowController>& controller);

    UsageReporter& m_usage;
    std::function<bool()> m_isSharingUsageData;
    std::function<void()> m_activate;
    std::function<bool(const QUrl&)> m_openURL;
    QString m_websiteHost = QStringLiteral("https://korvalen.example");
    QString m_menuListPath;
    ScreensStoryboard* m_screens = nullptr;
    QHash<QString, ControllerFactory> m_storyboards;

    std::unique_ptr<WindowController> m_windowController;
    std::unique_ptr<WindowController> m_preferencesWindowController;
    std::unique_ptr<WindowController> m_permissionWindowController;
    std::unique_ptr<WindowController> m_appHelperWindowController;
    std::unique_ptr<WindowController> m_widgetWindowController;
    std::unique_ptr<WindowController> m_aboutWindowController;
    QEventLoop* m_modalSession = nullptr;

    QAction* m_saveBatteryPowerMenuItem = nullptr;
    QAction* m_energyMenuItem = nullptr;
    QAction* m_batteryHealthMenuItem = nullptr;
    QAction* m_historyMenuItem = nullptr;
    QAction* m_detailsMenuItem = nullptr;
    QAction* m_batteryUsageMenuItem = nullptr;
    QList<QAction*> m_menuItemCollection;
    QAction* m_currentMenuItem = nullptr;
};

// Saves what a user sees, the status item's drop-down window and the main window, as artefacts of
// the run (build/artifacts/*.png). With an X display it renders them on that display in a child
// run of this program; otherwise on the offscreen platform.

#include "foundation/QueueManager.h"
#include "platform/sim/SimBluetoothService.h"
#include "platform/sim/SimWiFiService.h"
#include "powersaving/FlightModeManager.h"
#include "powersaving/PowerSavingHarness.h"
#include "statusbar/MenuTableCellView.h"
#include "statusbar/SecondaryLabel.h"
#include "statusbar/StatusBarFixture.h"
#include "support/ManualAnimationDriver.h"
#include "support/ScreenshotKit.h"
#include "windows/FlightModeManagerControls.h"
#include "windows/MainViewController.h"
#include "windows/StatusBarPanels.h"
#include "windows/Window.h"
#include "windows/WindowController.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTest>

namespace {

// The parent run sets this variable for the run it starts, and runsOnOwnDisplay() looks for it.
// Its presence is enough; the value is not read.
const char* childVariable = "KORVALEN_SCREENSHOT_CHILD";

// A dark palette of the kind desktops hand out in their dark styles.
QPalette darkPalette() {
    // setColor without a colour group sets the active, inactive and disabled groups alike.
    // AlternateBase matters to the contrast test below, which expects the sidebar to take its
    // background from exactly this role.
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, QColor(238, 238, 236));
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    p.setColor(QPalette::Text, QColor(238, 238, 236));
    p.setColor(QPalette::Button, QColor(60, 60, 60));
    p.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    p.setColor(QPalette::Highlight, QColor(21, 126, 251));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(80, 80, 80));
    return p;
}

// A picture with something on it: more than one colour in its pixels.
bool hasContent(const QString& path) {
    // A missing or undecodable file gives a null image, so it counts as a picture without content,
    // as does one smaller than 100 pixels either way.
    const QImage image(path);
    if (image.isNull() || image.width() < 100 || image.height() < 100)
        return false;
    // The top left pixel is the reference, and every third pixel of every third row is compared
    // with it. A 100 x 100 picture takes at most 34 x 34 = 1156 samples, and the first one that
    // differs ends the search.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    // Reached when each sampled pixel has the reference colour, which is what a blank grab looks
    // like.
    return false;
}

// Puts a status bar manager, its panels and simulated radios together for the pictures. The member
// order counts: flight uses the radios and queues, controls uses flight, and panels uses controls
// and queues, so each is built after what it refers to and destroyed before it.
class ScreenshotTest : public StatusBarFixture {
protected:
    ScreenshotTest()
        : queues(&clock)
        , flight(wifi, bluetooth, defaults, center, queues)
        , controls(flight)
        , panels(*manager, *pref, controls, queues) {
        // The shared service points into h, a member of this fixture, so the pointer is valid just
        // as long as the fixture lives. It is in place before the manager starts.
        BatteryService::setShared(&h.battery);
        h.read({});
        manager->start();
        preferences->startObserving();
    }
    // A destructor's body runs before the members are destroyed, so the shared pointer is cleared
    // while h.battery still exists.
    ~ScreenshotTest() override { BatteryService::setShared(nullptr); }

    // True when this process should draw for itself. Either condition is enough: the process is
    // already on xcb, or it was started by the parent branch of the test. The second one keeps a
    // child from starting another child.
    static bool runsOnOwnDisplay() {
        return QGuiApplication::platformName() == QLatin1String("xcb") ||
               qEnvironmentVariableIsSet(childVariable);
    }

    PowerSavingHarness h;
    SimWiFiService wifi;
    SimBluetoothService bluetooth;
    QueueManager queues;
    FlightModeManager flight;
    FlightModeManagerControls controls;
    StatusBarPanels panels;
    ManualAnimationDriver driver;
};

TEST_F(ScreenshotTest, SavesTheStatusPopupAndTheMainWindow) {
    // The six paths are shared by both branches of the test: the child or offscreen run writes
    // them, and the parent run checks what its child wrote.
    const QString popupFile = ScreenshotKit::artifactsDir() + "/status-popup.png";
    const QString mainFile = ScreenshotKit::artifactsDir() + "/main-window.png";
    const QString historyFile = ScreenshotKit::artifactsDir() + "/main-window-history.png";
    const QString popupDarkFile = ScreenshotKit::artifactsDir() + "/status-popup-dark.png";
    const QString mainDarkFile = ScreenshotKit::artifactsDir() + "/main-window-dark.png";
    const QString smallestFile = ScreenshotKit::artifactsDir() + "/main-window-smallest.png";
    const QStringList files{popupFile, mainFile, historyFile, popupDarkFile, mainDarkFile, smallestFile};
    // mkpath also succeeds when the directory is already there. Nothing below can be saved without
    // it, hence ASSERT.
    ASSERT_TRUE(QDir().mkpath(ScreenshotKit::artifactsDir()));

    // An empty DISPLAY counts as no display. In that case, or when this process already draws for
    // itself, the test goes on to the rendering part below.
    if (!runsOnOwnDisplay() && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Pictures of an earlier run are removed first; otherwise a child that saved nothing could
        // still pass the content check on old files.
        for (const QString& file : files)
            QFile::remove(file);
        QProcess child;
        // Starts from the complete environment, so the child keeps DISPLAY and the rest, and then
        // overrides the platform and marks the process as a child.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert(childVariable, "1");
        child.setProcessEnvironment(environment);
        // The child's output goes straight to this process's own, so its failure messages show up
        // in the log of the run.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // The filter has to match the name of this test. If the test is renamed without it, the
        // child runs nothing and the content check fails for want of files.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ScreenshotTest.SavesTheStatusPopupAndTheMainWindow"});
        // Waits up to 60 seconds. False means that the child did not start or did not finish in
        // time; the test then stops, and the QProcess destructor kills a child that is still
        // running.
        ASSERT_TRUE(child.waitForFinished(60000));
        // A crash shows in the exit status and a failed check in the exit code, so both are looked
        // at.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        for (const QString& file : files)
            EXPECT_TRUE(hasContent(file)) << file.toStdString();
        return;
    }

    StatusBarMenu* menu = manager->statusBarMenu();
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(40, 40));
    // The window has to be on show before it is grabbed, so that its layout and first paint are
    // done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Feeds the CPU panel by hand with system, user and idle shares that add up to 100: 7.5 +
    // 18.25 + 74.25. Handling events before the grab lets the resulting updates and repaints take
    // place.
    emit manager->cpuUsageDidUpdate(7.5, 18.25, 74.25);
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->grab().save(popupFile));
    menu->hide();

    WindowManager windows(UsageReporter::shared(), [] { return true; });
    windows.setMenuListPath(MainViewController::defaultMenuListPath());
    windows.showMainWindow();
    QWidget* window = windows.windowController()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(window->grab().save(mainFile));

    // Pages count from 0, so 3 is the fourth one, History. The change is animated and the selected
    // row follows at its end, so the driver has to play the animation before the row is checked
    // and the picture taken.
    windows.showScreen(3);
    driver.run(600);
    EXPECT_EQ(windows.mainViewController()->selectedRowIndex(), 3);
    ASSERT_TRUE(window->grab().save(historyFile));

    // As small as the window lets itself be made: every page still whole.
    const QSize normal = window->size();
    // The normal size is kept and put back after this picture, so that the dark picture of the
    // window has the same size as the light one.
    window->resize(window->minimumSizeHint());
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(smallestFile));
    window->resize(normal);

    // The palette belongs to the whole application, not to these windows, so the one in force is
    // kept to be put back after the dark pictures.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    QCoreApplication::processEvents();
    // Returns from History to the first page, so that the dark picture shows the same page as the
    // light one.
    windows.showScreen(0);
    driver.run(600);
    ASSERT_TRUE(window->grab().save(mainDarkFile));
    menu->popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->grab().save(popupDarkFile));
    menu->hide();
    QApplication::setPalette(light);

    for (const QString& file : files)
        EXPECT_TRUE(hasContent(file)) << file.toStdString();
}

TEST_F(ScreenshotTest, PopupAndSidebarTextsReadInALightAndADarkPalette) {
    StatusBarMenu* menu = manager->statusBarMenu();
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(40, 40));
    WindowManager windows(UsageReporter::shared(), [] { return true; });
    windows.setMenuListPath(MainViewController::defaultMenuListPath());
    windows.showMainWindow();
    QWidget* window = windows.windowController()->window();
    const QPalette light = QApplication::palette();
    // The first pass uses whatever palette the application has at this point and the second the
    // dark one, so the same checks cover both.
    for (const auto& [name, palette] : {std::pair{"light", light}, std::pair{"dark", darkPalette()}}) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        // The change reaches the windows, then the sidebar's cells.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Background and label colours are read from the widgets after the change, not from the
        // palette that was set, so a label that kept its old colour fails here.
        const QColor popupBackground = menu->palette().color(QPalette::Window);
        const auto labels = menu->findChildren<SecondaryLabel*>();
        // Without this check a popup with no such labels would pass, since the loop below would
        // have nothing to test.
        ASSERT_FALSE(labels.isEmpty());
        for (const SecondaryLabel* label : labels)
            EXPECT_GE(SecondaryLabel::contrast(label->palette().color(QPalette::WindowText), popupBackground),
                      4.5)
                << label->text().toStdString();
        QWidget* sidebar = window->findChild<QWidget*>("menuArea");
        ASSERT_NE(sidebar, nullptr);
        const QColor sidebarBackground = sidebar->palette().color(QPalette::AlternateBase);
        // Shows that the new palette has reached the sidebar before its colour is used as the
        // background for the titles.
        EXPECT_EQ(sidebarBackground, palette.color(QPalette::AlternateBase));
        for (const MenuTableCellView* cell : window->findChildren<MenuTableCellView*>()) {
            // Contrast with the sidebar's background is asked of cells whose selection view is
            // hidden. The width check after it holds for each cell, selected or not.
            if (cell->selectionView()->isHidden()) {
                EXPECT_GE(SecondaryLabel::contrast(cell->menuTitle()->palette().color(QPalette::WindowText),
                                                   sidebarBackground),
                          4.5)
                    << cell->menuTitle()->text().toStdString();
            }
            EXPECT_LE(cell->widthForTitle(), sidebar->width()) << cell->menuTitle()->text().toStdString();
        }
    }
    QApplication::setPalette(light);
    menu->hide();
}

} // namespace

namespace {

// The popup on a machine without a battery, in a light and a dark palette.
TEST_F(ScreenshotTest, SavesTheStatusPopupWithoutABattery) {
    // Done here again because this test can run without the one above. The child run's filter
    // names just that other test, so these pictures are made on the platform of the current
    // process.
    ASSERT_TRUE(QDir().mkpath(ScreenshotKit::artifactsDir()));
    // The flag is cleared before deliver(), so the state that reaches the popup is the one without
    // a battery.
    hasReader = false;
    deliver();
    StatusBarMenu* menu = manager->statusBarMenu();
    ASSERT_NE(menu, nullptr);
    const QPalette light = QApplication::palette();
    // Each name starts with a slash because it is appended directly to the artefacts directory.
    for (const auto& [file, palette] :
         {std::pair(QStringLiteral("/status-popup-no-battery.png"), light),
          std::pair(QStringLiteral("/status-popup-no-battery-dark.png"), darkPalette())}) {
        // The palette is set while the popup is closed, so each opening is drawn in its new
        // colours from the start.
        QApplication::setPalette(palette);
        menu->popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QCoreApplication::processEvents();
        // Confirms that the picture about to be saved really shows the state without a battery.
        EXPECT_EQ(menu->findChild<QLabel*>("timeRemainingTitle")->text(), "No battery");
        ASSERT_TRUE(menu->grab().save(ScreenshotKit::artifactsDir() + file));
        menu->hide();
    }
    QApplication::setPalette(light);
}

} // namespace

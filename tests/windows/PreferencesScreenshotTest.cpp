// Saves each preference pane as a user sees it, in a light and a dark palette, as artefacts of the
// run (build/artifacts/preferences-*.png).

#include "support/ScreenshotKit.h"
#include "windows/ApplicationChooserDialog.h"
#include "windows/PreferencesKit.h"
#include "windows/QuitAppsPrefController.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPalette>
#include <QStyle>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x30, 0x30, 0x30), base(0x1c, 0x1c, 0x1c), text(0xee, 0xee, 0xee);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x44, 0x44, 0x44));
    dark.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x1c, 0x1c, 0x1c));
    dark.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group fills the active, inactive and disabled groups at once, so the grey
    // for disabled text has to be set last. Run earlier, it would be overwritten and disabled
    // labels would look enabled.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

} // namespace

TEST(PreferencesScreenshotTest, SavesEveryPaneInLightAndDark) {
    const QString dir = ScreenshotKit::artifactsDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    // The palette the application starts with serves as the light one. It is copied before the
    // loop because the dark pass replaces it.
    const QPalette light = QApplication::palette();
    for (const bool isDark : {false, true}) {
        // The palette is set before the kit and its window are built, so that widgets which read
        // colours while being constructed get the right ones.
        QApplication::setPalette(isDark ? darkPalette() : light);
        // A new kit for each palette keeps the apps added in the light pass from being listed
        // twice in the dark one.
        PreferencesKit kit;
        // As on Linux, where the system's packages bring the updates.
        kit.updater.setManagedBySystem(true);
        kit.apps.addQuitApp(std::make_shared<QuitApp>("Text Editor", QUrl::fromLocalFile("/usr/bin/editor"),
                                                      "org.example.Editor.desktop"));
        kit.apps.addQuitApp(std::make_shared<QuitApp>("Music", QUrl::fromLocalFile("/usr/bin/music"),
                                                      "org.example.Music.desktop", 25,
                                                      PowerStateForAction::always, false, AppAction::hide));
        PreferencesViewController& window = kit.open();
        window.show();
        for (int i = 0; i < window.count(); ++i) {
            window.selectTabViewItem(i);
            // Jumps a running resize to its end, so the grab shows the pane at its final size and
            // not partway. The pointer is null when there is no animation to finish.
            if (QPropertyAnimation* animation = window.resizeAnimation())
                animation->setCurrentTime(animation->duration());
            PreferencesKit::pump();
            // The tab title becomes the file name: "Power Saving" in the dark pass is saved as
            // preferences-power-saving-dark.png.
            const QString name = window.tabBar()->tabText(i).toLower().replace(' ', '-');
            const QString file = dir + "/preferences-" + name + (isDark ? "-dark" : "-light") + ".png";
            const QImage image = window.grab().toImage();
            EXPECT_GE(image.width(), 300) << name.toStdString();
            EXPECT_TRUE(image.save(file)) << file.toStdString();
        }
        const QString suffix = isDark ? "-dark.png" : "-light.png";
        // The excluded-apps sheet and the application chooser.
        kit.apps.addExcludedApp(
            std::make_shared<ExcludedApp>("Music", QUrl::fromLocalFile("/usr/bin/music"), ""));
        // The excluded app is added first, so the sheet has a row to show when it opens.
        window.findChild<QuitAppsPrefController*>()->showExcludedApps();
        auto* sheet = window.findChild<QDialog*>("ExcludedAppsWindowController");
        ASSERT_NE(sheet, nullptr);
        PreferencesKit::pump();
        EXPECT_TRUE(sheet->grab().save(dir + "/preferences-excluded-apps" + suffix));
        sheet->close();
        // The chooser is a child of the window but lives on the stack. As the later local it is
        // destroyed before the kit, and so leaves its parent before the window goes.
        ApplicationChooserDialog chooser(kit.installed.installedApplications(), &window);
        chooser.show();
        chooser.applicationList()->setCurrentRow(1);
        PreferencesKit::pump();
        EXPECT_TRUE(chooser.grab().save(dir + "/preferences-application-chooser" + suffix));
    }
    // Puts the starting palette back for tests that run later in the same process.
    QApplication::setPalette(light);
}

/*
 * Checks a TrayStatusItem twice over: one test reads pixels of the image it composes from an icon
 * and a title, the other measures the window Qt opens for it in a system tray. The second test
 * runs in two processes. The parent starts a private X server, claims its tray selection and
 * launches this same executable again, filtered to that one test, with childVariable set. The
 * child sees the variable, does the measuring and reports back through its exit code.
 */
#include "platform/linux/TrayStatusItem.h"

#include "support/PrivateXServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

const char* const childVariable = "KORVALEN_TRAY_TEST_CHILD";

// The left 24 of 31 columns are painted and the last 7 stay clear. Because column 0 is opaque,
// clear columns found just left of the icon must come from the title.
StatusItem::Image batteryIcon() {
    QImage image(QSize(31, 12), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRectF(0, 0, 24, 12), Qt::black);
    return {image, true, {}};
}

QFont titleFont() {
    QFont font("DejaVu Sans");
    font.setPointSizeF(12);
    return font;
}

TEST(TrayStatusItem, TheTitlesTrailingSpaceSeparatesItFromTheIcon) {
    TrayStatusItem item;
    item.setImage(batteryIcon());
    item.setTitle("85% ", titleFont());
    const QImage composed = item.composedImage();
    const int iconLeft = composed.width() - 31;
    // A title that was not drawn would leave everything clear and pass the count below, so some
    // width for it is required first.
    ASSERT_GT(iconLeft, 20);
    int clearColumns = 0;
    for (int x = iconLeft - 1; x >= 0; --x) {
        bool clear = true;
        for (int y = 0; y < composed.height(); ++y)
            clear = clear && qAlpha(composed.pixel(x, y)) == 0;
        if (!clear)
            break;
        ++clearColumns;
    }
    EXPECT_GE(clearColumns, 3);
}

// Qt's tray window starts as a 22-point square; the title would be scaled into it.
TEST(TrayStatusItem, TrayWindowIsAsWideAsTheComposedImage) {
    if (qEnvironmentVariableIsSet(childVariable)) {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
        TrayStatusItem item;
        item.setImage(batteryIcon());
        item.setTitle("33.3℃ 7.5W 85% ", titleFont());
        const int wanted = int(item.composedImage().deviceIndependentSize().width());
        QWidget* trayWindow = nullptr;
        // The window may appear after a few turns of the event loop, so the search is repeated
        // until it is found or the wait times out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("QSystemTrayIconSys"))
                    trayWindow = w;
            return trayWindow != nullptr;
        }));
        EXPECT_GE(trayWindow->minimumWidth(), wanted);
        EXPECT_GE(trayWindow->width(), wanted);
        return;
    }
    PrivateXServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "no Xvfb";
    // A tray as far as Qt can tell: the owner of the tray selection of screen 0.
    const quint32 tray = server.createWindow(0, false);
    xcb_set_selection_owner(server.connection(), tray, server.atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    // xcb buffers requests; without the flush the child could start before the server knows of a
    // tray owner.
    xcb_flush(server.connection());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", QString::fromLatin1(server.display()));
    environment.insert(childVariable, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TrayStatusItem.TrayWindowIsAsWideAsTheComposedImage"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}

} // namespace

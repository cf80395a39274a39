// Saves the desktop widget as a user sees it on the desktop, in a light and a dark palette, on
// external power and on battery (build/artifacts/widget-*.png).

#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "support/ScreenshotKit.h"
#include "windows/WidgetController.h"
#include "windows/WidgetTopWindowsController.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// Set on the whole application before the widget is made, so the widget is built in these colours.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(36, 36, 40));
    p.setColor(QPalette::WindowText, QColor(236, 236, 240));
    p.setColor(QPalette::Base, QColor(28, 28, 31));
    p.setColor(QPalette::Text, QColor(236, 236, 240));
    p.setColor(QPalette::Button, QColor(52, 52, 58));
    p.setColor(QPalette::ButtonText, QColor(236, 236, 240));
    return p;
}

// One picture: the name becomes part of the file name and, without dashes, of the test name. The
// reading holds percentage, time, whether the battery is charged and whether external power is
// connected, in that order.
struct Variant {
    const char* name;
    bool dark;
    WidgetController::Reading reading;
};

class WidgetScreenshot : public ::testing::TestWithParam<Variant> {};

TEST_P(WidgetScreenshot, SavesTheWidgetOnADesktop) {
    const Variant& v = GetParam();
    const QString dir = ScreenshotKit::artifactsDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    // The palette is shared by the whole program, so it is kept here and put back at the end of
    // the test.
    const QPalette original = QApplication::palette();
    if (v.dark)
        QApplication::setPalette(darkPalette());

    UserDefaults defaults{QString()};
    NotificationCenter center;
    ManualClock clock;
    QueueManager queues(&clock);
    // The controller is declared after the defaults, centre, clock and queues that its content
    // refers to, so it is destroyed before them.
    WidgetTopWindowsController controller([&] {
        return std::make_unique<WidgetController>(defaults, center, queues,
                                                  [&] { return std::optional(v.reading); });
    });
    controller.showWindow();
    QWidget* widget = controller.window();
    ASSERT_NE(widget, nullptr);
    // The widget is grabbed by itself; the backdrop is painted separately below and does not
    // depend on the desktop of the machine.
    const QImage grabbed = widget->grab().toImage();

    // On a plain desktop backdrop, as it floats there.
    QImage desktop(grabbed.size() + QSize(48, 48), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the gradient has to fill all of it before the widget
    // is drawn on top.
    QPainter painter(&desktop);
    QLinearGradient backdrop(0, 0, desktop.width(), desktop.height());
    backdrop.setColorAt(0, v.dark ? QColor(30, 40, 60) : QColor(120, 160, 200));
    backdrop.setColorAt(1, v.dark ? QColor(60, 30, 70) : QColor(190, 210, 230));
    painter.fillRect(desktop.rect(), backdrop);
    // An offset of 24 in an image 48 larger each way leaves an even margin: a 200 x 50 grab sits
    // in the middle of 248 x 98.
    painter.drawImage(24, 24, grabbed);
    // Painting is finished before the image is saved.
    painter.end();
    const QString file = dir + "/widget-" + v.name + ".png";
    EXPECT_TRUE(desktop.save(file));
    QApplication::setPalette(original);
}

// Covers charging, on battery and fully charged, and with the empty percentage also a reading
// whose charge is unknown.
INSTANTIATE_TEST_SUITE_P(Palettes, WidgetScreenshot,
                         ::testing::Values(Variant{"light-charging", false, {85.0, "2:30", false, true}},
                                           Variant{"light-battery", false, {64.0, "3:12", false, false}},
                                           Variant{"dark-charged", true, {100.0, "--:--", true, true}},
                                           Variant{
                                               "dark-battery", true, {std::nullopt, "--:--", false, false}}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so
                             // "light-charging" becomes "lightcharging". The copy is needed
                             // because remove() changes the string in place; the file name keeps
                             // its dash.
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove('-').toStdString();
                         });

} // namespace

/*
 * Checks a screen made from a message and an opener callback: the message and the preferences
 * button show, the button's title is drawn in near white, and a click runs the opener once or,
 * when none is given, simply returns.
 */
#include "windows/DisabledScreenVC.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(DisabledScreenVCTest, SaysWhatIsOffAndOpensThePreferences) {
    int opened = 0;
    DisabledScreenVC screen(QStringLiteral("History logging is off."), [&] { ++opened; });
    screen.resize(500, 300);
    screen.show();
    auto* button = screen.findChild<QPushButton*>(QStringLiteral("preferencesButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("messageLabel"))->text(), "History logging is off.");
    EXPECT_TRUE(button->isVisible());
    // The title is white on the button's own colour.
    const QImage image = button->grab().toImage();
    // Lightness runs from 0 to 255. One pixel above 245 is enough, and the scan stops at the
    // first.
    bool hasWhite = false;
    for (int y = 0; y < image.height() && !hasWhite; ++y)
        for (int x = 0; x < image.width() && !hasWhite; ++x)
            hasWhite = image.pixelColor(x, y).lightness() > 245;
    EXPECT_TRUE(hasWhite);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST(DisabledScreenVCTest, WithoutAnOpenerTheButtonDoesNothing) {
    DisabledScreenVC screen(QStringLiteral("Off."), {});
    screen.show();
    QTest::mouseClick(screen.preferencesButton(), Qt::LeftButton);
    SUCCEED();
}

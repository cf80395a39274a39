// Saves the history page's four charts in each period over a seeded year, in a light and a dark
// palette, as artefacts of the run (build/artifacts/history-*.png).

#include "HistoryPageKit.h"
#include "support/ManualAnimationDriver.h"
#include "support/ScreenshotKit.h"
#include "windows/ChartPageController.h"
#include "windows/ChartView.h"
#include "windows/ToggleButton.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

// Each palette gives 4 types by 4 periods, 16 images, and one of the disabled page: 34 files for
// the two palettes.
TEST(HistoryScreenshotTest, SavesEachChartInEachPeriodInLightAndDark) {
    ASSERT_TRUE(QDir().mkpath(ScreenshotKit::artifactsDir()));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ManualAnimationDriver driver;
    HistoryPageKit kit;
    kit.seedYear(10);

    // The first of each pair is the object name looked up with findChild; the second goes into the
    // file name.
    const std::vector<std::pair<const char*, const char*>> types = {{"powerHistoryButton", "power"},
                                                                    {"usageHistoryButton", "level"},
                                                                    {"capacityHistoryButton", "capacity"},
                                                                    {"healthHistoryButton", "cycles"}};
    const std::vector<std::pair<const char*, const char*>> modes = {
        {"dayButton", "day"}, {"weekButton", "week"}, {"monthButton", "month"}, {"yearButton", "year"}};
    for (const auto& [paletteName, palette] :
         {std::make_pair("light", QApplication::style()->standardPalette()),
          std::make_pair("dark", ScreenshotKit::darkPalette())}) {
        // As a desktop theme does: for the whole application.
        const QPalette previous = QApplication::palette();
        QApplication::setPalette(palette);
        auto page = kit.makePage();
        page->setAutoFillBackground(true);
        page->resize(690, 560);
        page->show();
        kit.drain();
        driver.run(800);
        for (const auto& [typeButton, typeName] : types) {
            // The switch has to end before a period button is clicked, because the page ignores
            // clicks while one runs. The drain then delivers the queued data, and the second run
            // advances what that data set in motion.
            QTest::mouseClick(page->findChild<ToggleButton*>(typeButton), Qt::LeftButton);
            driver.run(400);
            kit.drain();
            driver.run(800);
            for (const auto& [modeButton, modeName] : modes) {
                QTest::mouseClick(page->findChild<QPushButton*>(modeButton), Qt::LeftButton);
                kit.drain();
                driver.run(50);
                const QString file = QStringLiteral("%1/history-%2-%3-%4.png")
                                         .arg(ScreenshotKit::artifactsDir(), typeName, modeName, paletteName);
                ASSERT_TRUE(page->grab().save(file)) << file.toStdString();
                // The container holds a chart page for each type, so the chart is looked up below
                // the current page; a search from the whole page could return the chart of another
                // type.
                QWidget* current = page->pageController()->page(page->pageController()->currentIndex());
                auto* chart = current->findChild<ChartView*>();
                ASSERT_NE(chart, nullptr) << typeName;
                EXPECT_FALSE(chart->isShowingNoData()) << typeName << " " << modeName;
                EXPECT_FALSE(chart->xAxisLabels().isEmpty()) << typeName << " " << modeName;
            }
        }
        // Switching logging off while the page is showing puts the disabled page in front, which
        // gives the last image of this palette.
        kit.setSetting("isEnableHistoryLogging", false);
        driver.run(400);
        const QString disabled =
            QStringLiteral("%1/history-disabled-%2.png").arg(ScreenshotKit::artifactsDir(), paletteName);
        ASSERT_TRUE(page->grab().save(disabled));
        // The kit is shared by both passes. Left off, the setting would make the next page open on
        // the disabled screen and its charts would not be in front.
        kit.setSetting("isEnableHistoryLogging", true);
        driver.run(400);
        // The page goes before the old palette returns; the next pass builds a new one under its
        // own colours.
        page.reset();
        QApplication::setPalette(previous);
    }
}

// The status item as a real panel shows it: scripts/panel-screenshots.sh runs the application on
// xfce4-panel (dark, then light) and this measures its screenshots. It takes a real X server and
// panel for about fifteen seconds, so it runs only when asked (KORVALEN_PANEL_TEST=1).

#include "statusbar/SecondaryLabel.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

struct Measured {
    double contrast = 0; // the item's strongest ink against the panel
    QRect item;          // where the item's pixels are
    int titleInk = 0;    // readable pixels in the item's upper part, where the title is drawn
};

Measured measure(const QImage& panel) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x)
            ++counts[panel.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    Measured m;
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            const double c = SecondaryLabel::contrast(QColor(panel.pixel(x, y)), QColor(background));
            if (c < 1.5)
                continue;
            m.item |= QRect(x, y, 1, 1);
            m.contrast = std::max(m.contrast, c);
        }
    }
    const int titleBottom = m.item.top() + m.item.height() * 45 / 100;
    for (int y = m.item.top(); y < titleBottom; ++y)
        for (int x = m.item.left(); x <= m.item.right(); ++x)
            m.titleInk += SecondaryLabel::contrast(QColor(panel.pixel(x, y)), QColor(background)) >= 3.0;
    return m;
}

TEST(PanelContrast, TheItemAndItsPercentageReadOnADarkAndALightPanel) {
    if (qEnvironmentVariable("KORVALEN_PANEL_TEST") != QLatin1String("1"))
        GTEST_SKIP() << "runs scripts/panel-screenshots.sh on a real xfce4-panel for about 15 s; "
                        "set KORVALEN_PANEL_TEST=1 to run it";
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xfce4-panel", "xfconf-query", "dbus-launch", "gdbus",
                             "import", "convert", "xdotool", "xdpyinfo"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "missing " << missing.join(", ").toStdString() << " (scripts/setup.sh --panel)";

    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start("bash", {KORVALEN_SOURCE_DIR "/scripts/panel-screenshots.sh", KORVALEN_BINARY_DIR});
    ASSERT_TRUE(script.waitForFinished(120000));
    ASSERT_EQ(script.exitCode(), 0);

    for (const char* name : {"panel-dark.png", "panel-light.png"}) {
        SCOPED_TRACE(name);
        const QImage panel(QStringLiteral(KORVALEN_BINARY_DIR "/artifacts/panel/") + name);
        ASSERT_FALSE(panel.isNull());
        const Measured m = measure(panel);
        ASSERT_TRUE(m.item.isValid()) << "no item on the panel";
        EXPECT_GE(m.contrast, 4.5);
        EXPECT_GE(m.item.height(), 14) << "the title above the battery";
        EXPECT_GT(m.titleInk, 20) << "the percentage's pixels";
    }
}

} // namespace

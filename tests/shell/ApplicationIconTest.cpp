// The application's own icon: drawn from the resources and named by the desktop entry.

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// Used for both the resource path and the desktop entry's Icon line, so a rename has to reach
// both.
const char* const iconName = "com.korvalen.Korvalen";

TEST(ApplicationIcon, DrawsFromTheResourcesAtDesktopSizes) {
    QSvgRenderer svg(QStringLiteral(":/images/%1.svg").arg(iconName));
    ASSERT_TRUE(svg.isValid());
    QDir().mkpath(KORVALEN_BINARY_DIR "/artifacts");
    for (int size : {16, 48, 128}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        // Painting must be finished before the image's pixels are read or saved.
        painter.end();
        SCOPED_TRACE(size);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corners";
        // Samples the middle column just below the top edge: (8, 3) at size 16, (24, 7) at 48 and
        // (64, 17) at 128.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 8 + 1)), 255) << "an opaque tile";
        if (size == 128)
            image.save(KORVALEN_BINARY_DIR "/artifacts/app-icon.png");
    }
}

TEST(ApplicationIcon, TheDesktopEntryNamesIt) {
    QFile entry(KORVALEN_SOURCE_DIR "/resources/com.korvalen.Korvalen.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // Matches a whole line, so a suffix or trailing space after the name fails.
    EXPECT_TRUE(entry.readAll().split('\n').contains(QByteArray("Icon=") + iconName));
}

} // namespace

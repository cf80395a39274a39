/*
 * Renders battery icons off screen and checks the resulting pixels. A frame number, a bolt flag
 * and an optional tint go in, and an image with its template flag comes out. The parameterised
 * tests repeat their checks at pixel ratios 1 and 2, so they write positions in points and
 * multiply by the ratio, while the tint test uses device pixels directly.
 */
#include "statusbar/StatusBarImageController.h"
#include "statusbar/StatusBarImageVertically.h"

#include <gtest/gtest.h>

namespace {

// Expected size in device pixels. The bolt adds 7 points of width and no height in both
// orientations: 24x12 becomes 31x12 and 10x17 becomes 17x17. Ratio 2 doubles both sides, as in
// 62x24.
struct SizeCase {
    bool vertical;
    bool bolt;
    qreal dpr;
    QSize pixels;
};

class IconSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(IconSize, PerOrientationAndBolt) {
    const SizeCase c = GetParam();
    StatusBarImageController horizontal(c.dpr);
    StatusBarImageVertically vertical(c.dpr);
    // The vertical renderer converts to its base class here, so the reference binds to the object
    // itself and no sliced copy is made.
    const StatusBarImageController& renderer = c.vertical ? vertical : horizontal;
    const auto image = renderer.renderImage(1, c.bolt, std::nullopt);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image.size(), c.pixels);
    EXPECT_EQ(image->image.devicePixelRatio(), c.dpr);
    EXPECT_TRUE(image->isTemplate);
}

INSTANTIATE_TEST_SUITE_P(
    StatusBarImage, IconSize,
    ::testing::Values(SizeCase{false, false, 1, {24, 12}}, SizeCase{false, true, 1, {31, 12}},
                      SizeCase{true, false, 1, {10, 17}}, SizeCase{true, true, 1, {17, 17}},
                      SizeCase{false, false, 2, {48, 24}}, SizeCase{false, true, 2, {62, 24}},
                      SizeCase{true, false, 2, {20, 34}}, SizeCase{true, true, 2, {34, 34}}));

// Counts the fully opaque samples among count steps. A gap does not end the count, and a partly
// covered pixel adds nothing.
int opaqueRun(const QImage& image, QPoint from, QPoint step, int count) {
    int run = 0;
    for (int i = 0; i < count; ++i) {
        if (qAlpha(image.pixel(from + step * i)) == 255)
            ++run;
    }
    return run;
}

class IconFill : public ::testing::TestWithParam<qreal> {};

TEST_P(IconFill, HorizontalFillIsTheFrameNumberInPoints) {
    const qreal dpr = GetParam();
    const int d = int(dpr);
    StatusBarImageController renderer(dpr);
    for (int n = 1; n <= 16; ++n) {
        const QImage image = renderer.renderImage(n, false, std::nullopt)->image;
        // Along the middle row, inside the outline.
        EXPECT_EQ(opaqueRun(image, QPoint(1 * d, 6 * d), QPoint(1, 0), 20 * d), n * d) << n;
    }
}

TEST_P(IconFill, VerticalFillGrowsFromTheBottom) {
    const qreal dpr = GetParam();
    const int d = int(dpr);
    StatusBarImageVertically renderer(dpr);
    for (int n = 1; n <= 10; ++n) {
        const QImage image = renderer.renderImage(n, true, std::nullopt)->image;
        EXPECT_EQ(opaqueRun(image, QPoint(5 * d, 3 * d), QPoint(0, 1), 13 * d), n * d) << n;
        // Pins the lower end: whatever the frame, point row 14 is filled and row 15 is clear, so
        // growth can only go upwards.
        EXPECT_EQ(qAlpha(image.pixel(5 * d, 15 * d - 1)), 255) << n;
        EXPECT_EQ(qAlpha(image.pixel(5 * d, 15 * d)), 0) << n;
    }
}

TEST_P(IconFill, EdgesFallOnPixels) {
    const qreal dpr = GetParam();
    for (bool vertical : {false, true}) {
        StatusBarImageController horizontal(dpr);
        StatusBarImageVertically upright(dpr);
        const QImage image = (vertical ? upright : horizontal).renderImage(5, false, std::nullopt)->image;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // A partial alpha would mean an edge that falls inside a pixel and blurs.
                ASSERT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StatusBarImage, IconFill, ::testing::Values(1.0, 2.0));

TEST(StatusBarImage, TintGivesTheExactPaletteColourAndDropsTheTemplateFlag) {
    StatusBarImageController renderer(2);
    for (const QColor& colour :
         {StatusBarImageController::paletteRed(), StatusBarImageController::paletteOrange(),
          StatusBarImageController::paletteGreen()}) {
        const auto image = renderer.renderImage(8, true, colour);
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->isTemplate);
        // At ratio 2, device pixel (8, 12) is point (4, 6).
        EXPECT_EQ(image->image.pixelColor(8, 12), colour); // the fill
        EXPECT_EQ(image->image.pixelColor(0, 0), colour);  // the outline
        EXPECT_EQ(qAlpha(image->image.pixel(2, 2)), 0);    // between them stays clear
    }
}

TEST(StatusBarImage, TintLeavesAColouredImageAlone) {
    StatusBarImageController renderer(1);
    const auto red = renderer.renderImage(4, false, StatusBarImageController::paletteRed());
    // The image has already lost its template flag, so a second tint must change neither pixels
    // nor flag.
    const auto again = StatusBarImageController::tinted(*red, Qt::blue);
    EXPECT_EQ(again.image, red->image);
    EXPECT_FALSE(again.isTemplate);
}

TEST(StatusBarImage, BoltOnlyWhenAsked) {
    StatusBarImageController renderer(1);
    const QImage with = renderer.renderImage(4, true, std::nullopt)->image;
    const QImage without = renderer.renderImage(4, false, std::nullopt)->image;
    int boltPixels = 0;
    for (int y = 0; y < 12; ++y) {
        // The plain icon ends at column 23, so anything drawn from column 25 on belongs to the
        // bolt.
        for (int x = 25; x < 31; ++x)
            boltPixels += qAlpha(with.pixel(x, y)) > 0;
    }
    EXPECT_GT(boltPixels, 10);
    EXPECT_EQ(with.copy(0, 0, 24, 12), without);
}

TEST(StatusBarImage, FlightModeIconIsATemplate) {
    const auto icon = StatusBarImageController::flightModeIcon(2);
    EXPECT_TRUE(icon.isTemplate);
    EXPECT_EQ(icon.image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(icon.image.pixel(16, 16)), 255);
}

} // namespace

// Showing a picture one pixel on one device pixel: where the pixels land
// unchanged they are copied straight into the painter's image, and that copy
// must give exactly what Qt's own drawing gives, at any offset, across tile
// edges, at the image's edges and on several threads for large pictures.
#include "gdi/DeviceDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Every pixel different from its neighbours, so that a shift shows.
gdi::Bitmap knownPicture(int width, int height)
{
    gdi::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, gdi::rgb(x * 7 + y, y * 5 + x * 3, x ^ y));
    return picture;
}

struct ShowCase {
    const char* name;
    QSize picture;
    QRect dirty; // logical, in the target
    QPoint translation; // of the painter
    QPointF origin; // of the picture
};

void PrintTo(const ShowCase& c, std::ostream* os)
{
    *os << c.name;
}

// The target in the given format, grey, with the case drawn into it.
QImage shown(const ShowCase& c, const gdi::Bitmap& picture, QImage::Format format)
{
    QImage target(300, 200, format);
    target.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&target);
    painter.translate(c.translation);
    painter.setClipRect(c.dirty);
    gdi::drawDevicePixels(painter, c.dirty, picture, 1.0, c.origin);
    painter.end();
    return target.convertToFormat(QImage::Format_RGB32);
}

class DevicePixels : public testing::TestWithParam<ShowCase> { };

// RGB32 targets take the copy; RGB888 ones go through Qt's drawing, which
// the copy must match pixel for pixel.
TEST_P(DevicePixels, CopiedStraightIntoTheImageAsQtWouldDrawThem)
{
    const ShowCase& c = GetParam();
    const gdi::Bitmap picture = knownPicture(c.picture.width(), c.picture.height());
    const QImage drawnByQt = shown(c, picture, QImage::Format_RGB888);
    const QImage copied = shown(c, picture, QImage::Format_RGB32);
    EXPECT_EQ(copied, drawnByQt);
    EXPECT_NE(copied, shown(c, gdi::Bitmap(), QImage::Format_RGB32)) << "nothing was drawn";
}

INSTANTIATE_TEST_SUITE_P(Cases, DevicePixels,
    testing::Values(ShowCase { "whole", { 300, 200 }, { 0, 0, 300, 200 }, {}, {} },
        ShowCase { "across_tile_edges", { 300, 200 }, { 50, 60, 90, 70 }, {}, {} },
        ShowCase { "moved_painter", { 300, 200 }, { 10, 10, 200, 100 }, { 7, 3 }, {} },
        ShowCase { "moved_picture", { 200, 150 }, { 0, 0, 300, 200 }, {}, { 33, 17 } },
        ShowCase { "past_the_right_and_bottom", { 300, 200 }, { 250, 150, 100, 100 }, { 20, 20 }, {} },
        ShowCase { "past_the_left_and_top", { 300, 200 }, { 0, 0, 100, 100 }, { -40, -30 }, {} },
        ShowCase { "picture_smaller_than_dirty", { 70, 65 }, { 0, 0, 300, 200 }, {}, {} }),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

// Large enough to be copied on several threads; every row in its place.
TEST(DevicePixelsLarge, ALargePictureIsCopiedWhole)
{
    const gdi::Bitmap picture = knownPicture(1300, 1100);
    QImage target(1300, 1100, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    gdi::drawDevicePixels(painter, target.rect(), picture, 1.0);
    painter.end();
    EXPECT_EQ(target, picture.toImage());
}

struct PointerCase {
    const char* name;
    QPointF logical;
    qreal ratio;
    QPoint expected;
};

void PrintTo(const PointerCase& c, std::ostream* os)
{
    *os << c.name;
}

class DevicePixelAt : public testing::TestWithParam<PointerCase> { };

TEST_P(DevicePixelAt, IsThePixelThePointerIsOn)
{
    const PointerCase& c = GetParam();
    EXPECT_EQ(gdi::devicePixelAt(c.logical, c.ratio), c.expected);
}

// Positions as Wayland sends them, in 256ths of a logical unit, rounded to
// the nearest: device pixel n at scale s arrives as round(256 n / s) / 256.
INSTANTIATE_TEST_SUITE_P(Cases, DevicePixelAt,
    testing::Values(PointerCase { "scale_1_whole", { 10, 20 }, 1, { 10, 20 } },
        PointerCase { "scale_2_half_unit_is_the_odd_pixel", { 215, 227.5 }, 2, { 430, 455 } },
        PointerCase { "scale_2_inside_a_pixel", { 10.75, 0.25 }, 2, { 21, 0 } },
        PointerCase {
            "scale_3_pixel_430_arrives_short_of_it", { 36693 / 256.0, 38827 / 256.0 }, 3, { 430, 455 } },
        PointerCase {
            "scale_1_5_pixel_101_arrives_short_of_it", { 17237 / 256.0, 17067 / 256.0 }, 1.5, { 101, 100 } },
        PointerCase { "scale_3_more_than_half_a_step_short_stays_before", { 40.33, 40.33 }, 3, { 120, 120 } },
        PointerCase { "left_of_and_above_the_widget", { -0.25, -2 }, 2, { -1, -4 } }),
    [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

// Qt hands a widget its position rounded to whole logical units; the
// position in the window keeps the fraction.
TEST(DevicePixelUnder, TakesThePositionInTheWindowLessTheWidgetsPlace)
{
    QWidget window;
    QWidget inner(&window);
    inner.move(30, 40);
    const QMouseEvent move(QEvent::MouseMove, QPointF(13, 12), QPointF(42.75, 52.25), QPointF(42.75, 52.25),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    ASSERT_EQ(inner.devicePixelRatioF(), 1.0);
    EXPECT_EQ(gdi::devicePixelUnder(move, inner), QPoint(12, 12));
}

} // namespace

// Reading the screen from the X server: under a private Xvfb whose root
// window shows a known picture, the picture read, through shared memory and
// through the socket, equals it pixel for pixel.
#include "drawing/X11ScreenRead.h"

#include <QImage>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

using Transfer = X11ScreenRead::Transfer;

// An X server of its own for a test, with the given size and options.
class PrivateScreen {
public:
    PrivateScreen(QSize size, const QStringList& options = {})
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(QStringLiteral("Xvfb"),
            QStringList { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                // The root window keeps its picture when the last client leaves.
                QStringLiteral("-noreset") }
                + options);
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.contains('\n'))
            m_display = ':' + number.trimmed();
    }
    ~PrivateScreen()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    // The display's name, empty when the server did not start.
    const QByteArray& display() const
    {
        return m_display;
    }

    // Shows the picture on the root window from its top-left corner.
    void show(const QImage& picture) const
    {
        int screen = 0;
        xcb_connection_t* xcb = xcb_connect(m_display.constData(), &screen);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data->root;
        const xcb_gcontext_t gc = xcb_generate_id(xcb);
        xcb_create_gc(xcb, gc, root, 0, nullptr);
        // In bands that keep each request below the core protocol's limit.
        const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
        const int band = std::max(1, 60000 / pixels.width());
        for (int top = 0; top < pixels.height(); top += band) {
            const int rows = std::min(band, pixels.height() - top);
            const QImage part = pixels.copy(0, top, pixels.width(), rows);
            xcb_put_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, root, gc, std::uint16_t(part.width()),
                std::uint16_t(rows), 0, std::int16_t(top), 0, 24, std::uint32_t(part.sizeInBytes()),
                part.constBits());
        }
        std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
        xcb_disconnect(xcb);
    }

private:
    QProcess m_server;
    QByteArray m_display;
};

// A picture in which every pixel differs from its neighbours, and the unused
// byte of each word is not opaque, so that a shift, a stray pixel or a
// missing opaque byte shows.
QImage knownPicture(QSize size, int seed)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0x5A000000u | std::uint32_t(((x * 7 + y + seed) & 0xFF) << 16)
                | std::uint32_t(((y * 5 + x * 3) & 0xFF) << 8) | std::uint32_t((x ^ (y + seed)) & 0xFF);
    }
    return picture;
}

gdi::Bitmap expected(const QImage& picture, const QRect& area)
{
    return gdi::Bitmap::fromImage(picture.copy(area));
}

// Neither side a multiple of the tile size, so that both edges have part tiles.
constexpr QSize kScreen(333, 203);

class X11ScreenReadTest : public ::testing::TestWithParam<Transfer> { };

TEST_P(X11ScreenReadTest, ReadsAreasPixelForPixel)
{
    PrivateScreen screen(kScreen);
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start";
    const QImage picture = knownPicture(kScreen, 0);
    screen.show(picture);
    X11ScreenRead reader(screen.display(), GetParam(), kScreen);
    ASSERT_TRUE(reader.usable());
    EXPECT_EQ(reader.transfer(), GetParam()) << "a local server shares memory";

    const QRect areas[] = {
        QRect(QPoint(0, 0), kScreen), // the whole screen
        QRect(5, 7, 130, 70), // away from the corner, part tiles on every side
        QRect(64, 0, 128, 128), // whole tiles only
        QRect(332, 202, 1, 1), // the last pixel
    };
    for (const QRect& area : areas) {
        const gdi::Bitmap read = reader.read(area);
        ASSERT_EQ(read.width(), area.width());
        ASSERT_EQ(read.height(), area.height());
        EXPECT_TRUE(read == expected(picture, area))
            << "area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    }
}

TEST_P(X11ScreenReadTest, AnAreaOffTheScreenGivesNoPicture)
{
    PrivateScreen screen(kScreen);
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start";
    X11ScreenRead reader(screen.display(), GetParam(), kScreen);
    ASSERT_TRUE(reader.usable());
    EXPECT_TRUE(reader.read(QRect(300, 0, 64, 64)).isEmpty());
    // Its first rows are on the screen, the later ones not.
    EXPECT_TRUE(reader.read(QRect(0, 100, 64, 200)).isEmpty());
    EXPECT_FALSE(reader.read(QRect(0, 0, 64, 64)).isEmpty()) << "a refused read leaves the reader usable";
}

// More rows of tiles than the reader has in flight at once, the last one in
// part, so that the rows' memory is taken again within one read.
TEST_P(X11ScreenReadTest, ReadsAScreenOfManyRowsOfTiles)
{
    const QSize size(130, 601);
    PrivateScreen screen(size);
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start";
    const QImage picture = knownPicture(size, 5);
    screen.show(picture);
    X11ScreenRead reader(screen.display(), GetParam(), size);
    const QRect whole(QPoint(0, 0), size);
    EXPECT_TRUE(reader.read(whole) == expected(picture, whole));
}

INSTANTIATE_TEST_SUITE_P(Transfers, X11ScreenReadTest,
    ::testing::Values(Transfer::SharedMemory, Transfer::Socket),
    [](const ::testing::TestParamInfo<Transfer>& info) {
        return info.param == Transfer::SharedMemory ? std::string("SharedMemory") : std::string("Socket");
    });

// The reader uses its memory again for the next read, but never under a
// picture of an earlier read that is still shown.
TEST(X11ScreenReadMemory, APictureKeptKeepsItsPixelsThroughLaterReads)
{
    PrivateScreen screen(kScreen);
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start";
    X11ScreenRead reader(screen.display(), Transfer::SharedMemory, kScreen);
    ASSERT_EQ(reader.transfer(), Transfer::SharedMemory);
    const QRect whole(QPoint(0, 0), kScreen);

    const QImage first = knownPicture(kScreen, 0);
    screen.show(first);
    const gdi::Bitmap kept = reader.read(whole);
    const QImage second = knownPicture(kScreen, 1);
    screen.show(second);
    gdi::Bitmap next = reader.read(whole);
    EXPECT_TRUE(kept == expected(first, whole)) << "the second read wrote over the first picture";
    EXPECT_TRUE(next == expected(second, whole));

    // With every picture gone the memory is used again and shows the screen as it is now.
    next = {};
    const QImage third = knownPicture(kScreen, 2);
    screen.show(third);
    EXPECT_TRUE(reader.read(whole) == expected(third, whole));
    EXPECT_TRUE(kept == expected(first, whole));
}

TEST(X11ScreenReadMemory, APictureOutlivesItsReader)
{
    PrivateScreen screen(kScreen);
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start";
    const QImage picture = knownPicture(kScreen, 3);
    screen.show(picture);
    gdi::Bitmap read;
    {
        X11ScreenRead reader(screen.display(), Transfer::SharedMemory, kScreen);
        read = reader.read(QRect(QPoint(0, 0), kScreen));
    }
    EXPECT_TRUE(read == expected(picture, QRect(QPoint(0, 0), kScreen)));
    // Drawing on it copies the shared tile; the rest keeps the reader's memory.
    read.setPixel(3, 3, gdi::rgb(1, 2, 3));
    EXPECT_EQ(read.pixel(3, 3), gdi::rgb(1, 2, 3));
    EXPECT_EQ(read.pixel(200, 100), gdi::fromQRgb(picture.pixel(200, 100)));
}

TEST(X11ScreenReadFallback, WithoutSharedMemoryThePixelsComeThroughTheSocket)
{
    PrivateScreen screen(kScreen, { QStringLiteral("-extension"), QStringLiteral("MIT-SHM") });
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start";
    const QImage picture = knownPicture(kScreen, 4);
    screen.show(picture);
    X11ScreenRead reader(screen.display(), Transfer::SharedMemory, kScreen);
    ASSERT_TRUE(reader.usable());
    EXPECT_EQ(reader.transfer(), Transfer::Socket);
    const QRect whole(QPoint(0, 0), kScreen);
    EXPECT_TRUE(reader.read(whole) == expected(picture, whole));
}

TEST(X11ScreenReadFallback, ADisplayThatCannotBeReachedIsNotUsable)
{
    X11ScreenRead reader(QByteArrayLiteral(":65000"), Transfer::SharedMemory, kScreen);
    EXPECT_FALSE(reader.usable());
    EXPECT_TRUE(reader.read(QRect(0, 0, 10, 10)).isEmpty());
}

} // namespace

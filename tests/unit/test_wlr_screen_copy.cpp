// The compositor's frames into the picture's tiles: every byte order the
// reader takes, upright or upside down, with rows wider than the frame and
// edges that cut tiles short, gives the frame's colours opaque at their
// places; the tile memory of a picture still shown is never written again.
#include "drawing/TileBlock.h"
#include "drawing/WlrScreenCopy.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <wayland-client-protocol.h>

namespace {

constexpr int T = gdi::Bitmap::TileSize;
constexpr std::uint32_t kXbgr8888 = 0x34324258u;
constexpr std::uint32_t kAbgr8888 = 0x34324241u;

// A colour of its own for every place, as the tiles keep it: 0x00RRGGBB.
std::uint32_t colourAt(int x, int y)
{
    return std::uint32_t((x * 7 + y) & 0xFF) << 16 | std::uint32_t((y * 3) & 0xFF) << 8
        | std::uint32_t((x ^ y) & 0xFF);
}

// The colour as a frame of the format holds it, with an alpha byte that is
// not opaque, which the picture must not keep.
std::uint32_t inFormat(std::uint32_t colour, std::uint32_t format)
{
    const std::uint32_t alpha = 0x5Au << 24;
    if (format == kXbgr8888 || format == kAbgr8888)
        return alpha | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
    return alpha | colour;
}

// A frame as the compositor writes it: rows `stride` bytes apart, the
// bottom row first when inverted, padding bytes of their own.
std::vector<unsigned char> frameBytes(const ShmFrame& frame)
{
    std::vector<unsigned char> bytes(std::size_t(frame.stride) * std::size_t(frame.height), 0xA5);
    for (int y = 0; y < frame.height; ++y) {
        const int row = frame.yInverted ? frame.height - 1 - y : y;
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t word = inFormat(colourAt(x, y), frame.format);
            std::memcpy(&bytes[std::size_t(row) * std::size_t(frame.stride) + std::size_t(x) * 4], &word, 4);
        }
    }
    return bytes;
}

struct FrameCase {
    const char* name;
    std::uint32_t format;
    int width;
    int height;
    int padding; // bytes past each row
    bool yInverted;
};

class FrameIntoTiles : public testing::TestWithParam<FrameCase> { };

TEST_P(FrameIntoTiles, GivesEveryPixelOpaqueAtItsPlace)
{
    const FrameCase& c = GetParam();
    const ShmFrame frame { c.format, c.width, c.height, c.width * 4 + c.padding, c.yInverted };
    const std::vector<unsigned char> bytes = frameBytes(frame);
    const QSize size(c.width, c.height);
    TileBlock block;
    std::uint32_t* tiles = block.freeTiles(size);
    ASSERT_NE(tiles, nullptr);
    moveFrameIntoTiles(frame, bytes.data(), tiles);
    const gdi::Bitmap picture = block.picture(size);
    ASSERT_EQ(picture.width(), c.width);
    ASSERT_EQ(picture.height(), c.height);
    const QImage image = picture.toImage();
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            wrong += image.pixel(x, y) != (0xFF000000u | colourAt(x, y));
    EXPECT_EQ(wrong, 0);
    // The part of the edge tiles outside the frame is opaque black, as the
    // tiles of a picture must be.
    const std::size_t columns = std::size_t((c.width + T - 1) / T);
    const std::size_t rows = std::size_t((c.height + T - 1) / T);
    int notBlack = 0;
    for (std::size_t tile = 0; tile < columns * rows; ++tile)
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                const int px = int(tile % columns) * T + x;
                const int py = int(tile / columns) * T + y;
                if (px >= c.width || py >= c.height)
                    notBlack += tiles[tile * T * T + std::size_t(y) * T + std::size_t(x)] != 0xFF000000u;
            }
    EXPECT_EQ(notBlack, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameIntoTiles,
    testing::Values(FrameCase { "xrgb_whole_tiles", WL_SHM_FORMAT_XRGB8888, 2 * T, T, 0, false },
        FrameCase { "argb_cut_edges", WL_SHM_FORMAT_ARGB8888, 2 * T + 13, T + 7, 0, false },
        FrameCase { "xrgb_inverted_padded", WL_SHM_FORMAT_XRGB8888, T + 30, 2 * T + 1, 64, true },
        FrameCase { "xbgr_cut_edges", kXbgr8888, 3 * T + 5, 9, 0, false },
        FrameCase { "abgr_inverted_padded", kAbgr8888, T - 3, T + 40, 12, true },
        FrameCase { "xbgr_narrow", kXbgr8888, 3, 2, 4, true }),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(ReadableShmFormat, TakesTheFourWordOrdersOnly)
{
    struct Case {
        std::uint32_t format;
        bool readable;
    };
    for (const Case& c : { Case { WL_SHM_FORMAT_XRGB8888, true }, Case { WL_SHM_FORMAT_ARGB8888, true },
             Case { kXbgr8888, true }, Case { kAbgr8888, true }, Case { WL_SHM_FORMAT_RGB565, false },
             Case { WL_SHM_FORMAT_XRGB2101010, false }, Case { WL_SHM_FORMAT_RGB888, false } })
        EXPECT_EQ(readableShmFormat(c.format), c.readable) << std::hex << c.format;
}

TEST(TileBlock, KeepsTheTilesOfAPictureStillShown)
{
    const QSize size(T + 10, T);
    TileBlock block;
    std::uint32_t* first = block.freeTiles(size);
    ASSERT_NE(first, nullptr);
    std::fill(first, first + 2 * T * T, 0xFF112233u);
    const gdi::Bitmap shown = block.picture(size);
    // The next read writes elsewhere while the first picture is shown...
    std::uint32_t* second = block.freeTiles(size);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    std::fill(second, second + 2 * T * T, 0xFF445566u);
    EXPECT_EQ(shown.pixel(T + 5, 3), gdi::fromQRgb(0xFF112233u));
    EXPECT_EQ(block.picture(size).pixel(T + 5, 3), gdi::fromQRgb(0xFF445566u));
}

TEST(TileBlock, UsesItsMemoryAgainOnceNoPictureShowsIt)
{
    const QSize size(2 * T, 2 * T);
    TileBlock block;
    std::uint32_t* first = block.freeTiles(size);
    block.makeResident(size);
    EXPECT_EQ(block.freeTiles(size), first);
    // Another size needs a block of its own.
    EXPECT_NE(block.freeTiles(QSize(3 * T, 2 * T)), nullptr);
    EXPECT_EQ(block.freeTiles(QSize()), nullptr);
}

} // namespace

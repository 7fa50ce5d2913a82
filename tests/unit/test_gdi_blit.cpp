// Block copies: BitBlt clipped against source and destination, StretchBlt by
// nearest neighbour, and what each reports as changed.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <gtest/gtest.h>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::Rect;
using gditest::RowName;

// A source whose every pixel tells where it is: 0x00yyxx + 0x010101 (never black).
Bitmap coordinateBitmap(int width, int height)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, gdi::rgb(x + 1, y + 1, 1));
    return bitmap;
}

// Repeats the formula in coordinateBitmap, so the two must change together.
gdi::Color sourcePixel(int x, int y)
{
    return gdi::rgb(x + 1, y + 1, 1);
}

struct BlitCase {
    const char* name;
    int dx, dy, width, height, sx, sy;
    Rect copied; // destination pixels that receive source pixels
};

class BitBlt : public testing::TestWithParam<BlitCase> { };

TEST_P(BitBlt, CopiesTheBlockClippedAgainstBothBitmaps)
{
    const BlitCase& c = GetParam();
    const Bitmap source = coordinateBitmap(10, 8);
    Bitmap target(12, 9);
    Canvas canvas(target);
    canvas.BitBlt(c.dx, c.dy, c.width, c.height, source, c.sx, c.sy);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            // A one-pixel rectangle survives the intersection whole just when it lies in copied.
            // With an empty copied no pixel passes, and the whole target must stay black.
            const bool copied = c.copied.intersected({ x, y, x + 1, y + 1 }) == (Rect { x, y, x + 1, y + 1 });
            // Undoes the offset of the copy. In before_the_source_left_and_top, target column 6
            // reads source column 6 - 4 - 2 = 0 and row 7 reads 7 - 4 - 3 = 0.
            EXPECT_EQ(target.pixel(x, y), copied ? sourcePixel(x - c.dx + c.sx, y - c.dy + c.sy) : 0u)
                << x << "," << y;
        }
    // The record must be the clipped block, not the requested one; cases that copy nothing expect
    // a default Rect.
    EXPECT_EQ(canvas.takeChangedRect(), c.copied);
}

// Clipping one side has to move the other with it. In before_the_destination_left_and_top the
// block starts at (-3, -2), so 6 by 5 shrinks to 3 by 3 and target (0, 0) shows source (4, 3), not
// (1, 1).
const BlitCase blitCases[] = {
    { "inside_both", 2, 1, 4, 3, 5, 4, { 2, 1, 6, 4 } },
    { "whole_source", 0, 0, 10, 8, 0, 0, { 0, 0, 10, 8 } },
    { "past_the_destination_right_and_bottom", 9, 7, 6, 6, 0, 0, { 9, 7, 12, 9 } },
    { "before_the_destination_left_and_top", -3, -2, 6, 5, 1, 1, { 0, 0, 3, 3 } },
    { "past_the_source_right_and_bottom", 0, 0, 8, 8, 6, 5, { 0, 0, 4, 3 } },
    { "before_the_source_left_and_top", 4, 4, 5, 5, -2, -3, { 6, 7, 9, 9 } },
    { "zero_width", 1, 1, 0, 5, 0, 0, {} },
    { "negative_height", 1, 1, 5, -5, 0, 0, {} },
    { "wholly_outside_the_destination", 20, 0, 5, 5, 0, 0, {} },
    { "wholly_outside_the_source", 0, 0, 5, 5, 10, 0, {} },
    { "far_away", -2000000000, 2000000000, 5, 5, 0, 0, {} },
};

INSTANTIATE_TEST_SUITE_P(Cases, BitBlt, testing::ValuesIn(blitCases), RowName());

TEST(BitBltSelf, OverlappingCopyReadsTheOldPixels)
{
    Bitmap bitmap = coordinateBitmap(10, 8);
    Canvas canvas(bitmap);
    // The block overlaps its own source, shifted right and down. A plain in-place copy from the
    // top left would write (2, 1) and later read it back for (4, 2).
    canvas.BitBlt(2, 1, 8, 7, bitmap, 0, 0);
    for (int y = 1; y < 8; ++y)
        for (int x = 2; x < 10; ++x)
            EXPECT_EQ(bitmap.pixel(x, y), sourcePixel(x - 2, y - 1)) << x << "," << y;
    EXPECT_EQ(bitmap.pixel(0, 0), sourcePixel(0, 0));
}

TEST(BitBltShared, CopyFromASharedCopyLeavesTheSource)
{
    Bitmap target = coordinateBitmap(10, 8);
    // Must be taken before the fill: source has to keep the coordinates while target goes black,
    // and the copy back must not alter it.
    const Bitmap source = target;
    target.fill(0);
    Canvas canvas(target);
    canvas.BitBlt(0, 0, 10, 8, source, 0, 0);
    EXPECT_EQ(target, coordinateBitmap(10, 8));
    EXPECT_EQ(source, coordinateBitmap(10, 8));
}

struct StretchCase {
    const char* name;
    Rect destination;
    Rect source;
    // Expected source pixel of a few destination pixels; {-1,-1} for unchanged.
    struct Sample {
        int x, y, sx, sy;
    } samples[4];
    Rect changed;
};

class StretchBlt : public testing::TestWithParam<StretchCase> { };

// Offset d in a destination n wide reads source offset floor((2d + 1) * m / 2n) for a source m
// wide. Halving 10 columns to 5, d = 1 gives 3 * 10 / 10 = 3, where scaling the pixel's left edge
// would give 2.
TEST_P(StretchBlt, MapsEachDestinationPixelCentreToASourcePixel)
{
    const StretchCase& c = GetParam();
    const Bitmap source = coordinateBitmap(10, 8);
    Bitmap target(12, 9);
    Canvas canvas(target);
    canvas.StretchBlt(c.destination, source, c.source);
    // An unchanged sample is still the black of a new bitmap, a colour no source pixel has.
    for (const auto& s : c.samples)
        EXPECT_EQ(target.pixel(s.x, s.y), s.sx < 0 ? 0u : sourcePixel(s.sx, s.sy)) << s.x << "," << s.y;
    EXPECT_EQ(canvas.takeChangedRect(), c.changed);
}

// The scale comes from the unclipped rectangles. In clipped_by_the_destination, target column 0 is
// offset 4 of 12 and reads 9 * 6 / 24 = 2. In source_rectangle_past_the_source, column 8 would
// read 6 + 4 = 10, past the last source column 9, so the change ends at 8.
const StretchCase stretchCases[] = {
    { "same_size_is_a_copy", { 1, 1, 5, 4 }, { 3, 2, 7, 5 },
        { { 1, 1, 3, 2 }, { 4, 3, 6, 4 }, { 5, 1, -1, -1 }, { 0, 0, -1, -1 } }, { 1, 1, 5, 4 } },
    { "twice_as_large", { 0, 0, 8, 6 }, { 2, 2, 6, 5 },
        { { 0, 0, 2, 2 }, { 1, 1, 2, 2 }, { 2, 0, 3, 2 }, { 7, 5, 5, 4 } }, { 0, 0, 8, 6 } },
    { "three_times_as_large", { 0, 0, 9, 9 }, { 0, 0, 3, 3 },
        { { 2, 2, 0, 0 }, { 3, 3, 1, 1 }, { 8, 8, 2, 2 }, { 5, 6, 1, 2 } }, { 0, 0, 9, 9 } },
    { "half_size_takes_every_other_centre", { 0, 0, 5, 4 }, { 0, 0, 10, 8 },
        { { 0, 0, 1, 1 }, { 1, 0, 3, 1 }, { 4, 3, 9, 7 }, { 2, 2, 5, 5 } }, { 0, 0, 5, 4 } },
    { "clipped_by_the_destination", { -4, -2, 8, 4 }, { 0, 0, 6, 3 },
        { { 0, 0, 2, 1 }, { 1, 0, 2, 1 }, { 7, 1, 5, 1 }, { 8, 0, -1, -1 } }, { 0, 0, 8, 4 } },
    { "source_rectangle_past_the_source", { 0, 0, 12, 6 }, { 6, 4, 12, 7 },
        { { 0, 0, 6, 4 }, { 7, 5, 9, 6 }, { 8, 0, -1, -1 }, { 0, 6, -1, -1 } }, { 0, 0, 8, 6 } },
    { "empty_source_rectangle", { 0, 0, 4, 4 }, { 2, 2, 2, 5 },
        { { 0, 0, -1, -1 }, { 1, 1, -1, -1 }, { 2, 2, -1, -1 }, { 3, 3, -1, -1 } }, {} },
    { "wholly_outside", { 20, 20, 30, 30 }, { 0, 0, 5, 5 },
        { { 0, 0, -1, -1 }, { 1, 1, -1, -1 }, { 2, 2, -1, -1 }, { 3, 3, -1, -1 } }, {} },
};

INSTANTIATE_TEST_SUITE_P(Cases, StretchBlt, testing::ValuesIn(stretchCases), RowName());

} // namespace

// Tiled pixel storage: a copy shares every tile, a write gives only the tiles
// whose pixels it changes memory of their own, shared copies always hold what
// full copies would, and drawing across tile edges is what flat storage gives.

#include "gdi/Canvas.h"
#include "gdi/Pixels.h"
#include "gdi/Rasterize.h"
#include "gdi/TileMemory.h"
#include "gdi/TileOriginals.h"
#include "test_gdi_support.h"

#include <QFont>
#include <QPainter>

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::Rect;
using gditest::RowName;

// Checks copy-on-write bitmaps from two sides: sharesTile tells which memory two bitmaps have in
// common, and pixel comparisons tell whether the picture is right. Expected pictures come from
// fullCopy or flat images, since a reference that shared tiles would change along with a write
// that leaked. The feedback tests add a cycle: note the copied tiles, invert the same rectangle a
// second time, then share the originals again. A seeded random run repeats the same operations on
// shared and full copies, and the closing tests compare block copies, stretches and text across
// tile edges with results worked out on flat pixels.
constexpr int T = Bitmap::TileSize;
// Four by three tiles, the last column and row cut short by the picture's edge.
constexpr int W = 3 * T + 20;
constexpr int H = 2 * T + 30;
// These follow W and H rounded up to whole tiles: 3T + 20 reaches 20 pixels into a fourth column,
// 2T + 30 reaches 30 pixels into a third row. Change them together, or the tile loops miss tiles
// or ask for ones outside the picture.
constexpr int Columns = 4;
constexpr int Rows = 3;

// A full copy: the same pixels in memory of its own, through a flat image.
Bitmap fullCopy(const Bitmap& bitmap)
{
    // A plain assignment would share the tiles, so the flat image in between is what separates the
    // two memories.
    return Bitmap::fromImage(bitmap.toImage());
}

// Compares the pixel values a tile shows, not its memory, so a tile that was copied but holds the
// same colours does not differ. The bounds are clamped to the size of a: column 3 runs from 3T to
// 3T + 20, not to 4T. Both bitmaps are expected to have the same size.
bool tileDiffers(const Bitmap& a, const Bitmap& b, int column, int row)
{
    for (int y = row * T; y < std::min((row + 1) * T, a.height()); ++y)
        for (int x = column * T; x < std::min((column + 1) * T, a.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

QFont testFont()
{
    // The size is set in pixels because a point size would be scaled by the device's resolution,
    // and the text cases count on how far the letters reach.
    QFont font("Arial");
    font.setPixelSize(22);
    return font;
}

TEST(TileSharing, ACopySharesEveryTile)
{
    const Bitmap original = gditest::patternBitmap(W, H);
    const Bitmap copy = original;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            EXPECT_TRUE(copy.sharesTile(original, column, row)) << column << "," << row;
    EXPECT_FALSE(copy.sharesTile(original, Columns, 0)) << "there is no fifth column";
    // Indexes outside the grid, too large or negative, are answered with false, so callers need
    // not check them first.
    EXPECT_FALSE(copy.sharesTile(original, 0, -1));
    EXPECT_FALSE(fullCopy(original).sharesTile(original, 0, 0)) << "a full copy has memory of its own";
}

// One write and the number of tiles it must give memory of their own. The test sets up the canvas
// with an inverting raster op, a hollow brush and a thin pen before draw runs, so a case sets only
// what it needs otherwise.
struct WriteCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    int touchedTiles; // tiles whose pixels the write changes
};

class TileWrites : public testing::TestWithParam<WriteCase> { };

// Each write changes every pixel it covers (inverting, or copying pixels that
// differ), so the tiles it covers are exactly the tiles that differ.
TEST_P(TileWrites, UnshareExactlyTheTilesWhosePixelsChange)
{
    const WriteCase& c = GetParam();
    const Bitmap original = gditest::patternBitmap(W, H, 1);
    // Holds the pixels from before the write; the last check compares the original with it to show
    // that nothing was written through a tile still shared.
    const Bitmap snapshot = fullCopy(original);
    Bitmap copy = original;
    Canvas canvas(copy);
    canvas.setRasterOp(gdi::R2_NOT);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    canvas.setPen(0, 1);
    c.draw(canvas);

    int unshared = 0;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const bool differs = tileDiffers(copy, original, column, row);
            // Fails for a tile that got memory of its own although none of its pixels changed,
            // which would be a copy made for nothing.
            EXPECT_EQ(!copy.sharesTile(original, column, row), differs) << "tile " << column << "," << row;
            unshared += differs ? 1 : 0;
        }
    // The loop alone would also pass if the case drew nothing, as then no tile differs and none is
    // unshared. The fixed count shows that the write really reached its tiles.
    EXPECT_EQ(unshared, c.touchedTiles);
    EXPECT_EQ(original, snapshot) << "the write reached the original";
}

// Made with seed 2 where the target uses seed 1, so that copied pixels differ from those they
// replace. At namespace scope the lambdas below can use it without a capture.
const Bitmap otherPattern = gditest::patternBitmap(W, H, 2);

// Each count is out of 12 tiles. The outline round the picture, for example, touches the outer
// ones and leaves columns 1 and 2 of the middle row, which gives 10.
const WriteCase writeCases[] = {
    { "nothing_drawn", [](Canvas&) {}, 0 },
    { "drawn_beyond_the_edges_only", [](Canvas& c) { c.Rectangle(-50, -50, -10, -10); }, 0 },
    { "one_pixel", [](Canvas& c) { c.setPixel(T + 3, T + 5, 0x010203); }, 1 },
    { "thin_line_inside_one_tile",
        [](Canvas& c) {
            // These are plain pixel positions, not multiples of T, so the count of 1 holds only
            // while a tile is at least 60 pixels wide.
            c.MoveTo(2, 2);
            c.LineTo(60, 40);
        },
        1 },
    { "thin_line_ending_just_before_the_next_tile",
        [](Canvas& c) {
            c.MoveTo(0, 0);
            // LineTo leaves out its end point. The line covers x from 0 to T - 1, and pixel T, the
            // first of the next tile, stays as it was.
            c.LineTo(T, 0);
        },
        1 },
    { "thin_line_across_a_row_of_tiles",
        [](Canvas& c) {
            c.MoveTo(5, T + 10);
            // The line falls from T + 10 to T + 20 and so stays in the second row of tiles, while
            // x runs through all four columns.
            c.LineTo(W, T + 20);
        },
        4 },
    { "wide_pen_dot_on_a_corner_of_four_tiles",
        [](Canvas& c) {
            // A pen 13 wide reaches about 6 pixels to each side of the point (T, T), where four
            // tiles meet. The line has no length, yet the wide pen still leaves its dot.
            c.setPen(0, 13);
            c.MoveTo(T, T);
            c.LineTo(T, T);
        },
        4 },
    { "outline_round_the_picture_leaves_the_middle", [](Canvas& c) { c.Rectangle(0, 0, W, H); }, 10 },
    { "filled_ellipse_within_two_tiles",
        [](Canvas& c) {
            c.setBrush(gdi::BrushStyle::Solid);
            // The box spans columns 1 and 2. Its bottom at 2T + 25 stays inside the last row,
            // which ends at 2T + 30.
            c.Ellipse(T + 10, 2 * T + 2, 2 * T + 30, 2 * T + 25);
        },
        2 },
    { "block_copy_not_lined_up_with_the_tiles",
        [](Canvas& c) { c.BitBlt(T - 5, 10, T, 20, otherPattern, 7, 3); }, 2 },
    { "block_copy_of_whole_tiles_lined_up", [](Canvas& c) { c.BitBlt(T, 0, 2 * T, T, otherPattern, T, 0); },
        2 },
    { "stretch_onto_the_last_column",
        [](Canvas& c) {
            // The target is the whole cut-off last column, 20 pixels wide, over the three rows.
            // The 5 by 7 source is enlarged, so one source pixel fills many target pixels.
            c.StretchBlt({ 3 * T, 0, W, H }, otherPattern, { 0, 0, 5, 7 });
        },
        3 },
    { "text_on_the_middle_tiles",
        [](Canvas& c) {
            c.setFont(testFont());
            c.setFontColor(0x00FF00);
            // The text starts 20 pixels inside the tile in column 1, row 1. Both letters must end
            // before 2T for the count of 1 to hold.
            c.TextOut(T + 20, T + 20, "Wj");
        },
        1 },
};

INSTANTIATE_TEST_SUITE_P(Writes, TileWrites, testing::ValuesIn(writeCases), RowName());

// The eraser's case: whole tiles copied back from the picture they came from
// become that picture's tiles again; the cut-off tiles around get copies.
TEST(TileSharing, ABlockCopyLinedUpWithTheTilesSharesTheSourcesWholeTiles)
{
    const Bitmap captured = gditest::patternBitmap(W, H, 3);
    Bitmap drawn = captured;
    // The fill ends the sharing that came with the assignment, so a tile found shared further down
    // was shared by the block copy.
    drawn.fill(0xFFFFFF);
    // Source and target positions are equal, so the tiles line up. The block runs from x = T - 1
    // to 3T and from y = 0 to T + 1: it covers the tiles 1,0 and 2,0 whole, one pixel column of
    // the tiles on either side, and two pixel rows of the tiles below.
    Canvas(drawn).BitBlt(T - 1, 0, 2 * T + 2, T + 2, captured, T - 1, 0);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            EXPECT_EQ(drawn.sharesTile(captured, column, row), row == 0 && (column == 1 || column == 2))
                << "tile " << column << "," << row;
    for (int y = 0; y < T + 2; ++y)
        for (int x = T - 1; x < 3 * T + 1; ++x)
            ASSERT_EQ(drawn.pixel(x, y), captured.pixel(x, y)) << x << "," << y;
    // These two pixels lie just left of the block and just below it, and must keep the white of
    // the fill.
    EXPECT_EQ(drawn.pixel(T - 2, 0), 0xFFFFFFu);
    EXPECT_EQ(drawn.pixel(T, T + 2), 0xFFFFFFu);
}

// Inverted feedback drawn with its copies noted, as the surface draws it: a
// hollow rectangle from (left, top) to the picture's far corner less 10.
struct Feedback {
    explicit Feedback(Bitmap& picture)
        : drawing(picture)
        , canvas(picture)
    {
    }

    // Kept beside the canvas because shareAgain works on the bitmap itself. Being a reference, it
    // needs a bitmap that outlives this struct.
    Bitmap& drawing;
    Canvas canvas;
    // Carries the notes from one draw to the next, so that a tile copied by putOn can still find
    // its original after takeOff.
    gdi::TileOriginals copies;

    void draw(int left, int top)
    {
        // Noting is on only while the feedback's own rectangle is drawn and is switched off at the
        // end, so later drawing on this canvas is not noted as feedback.
        canvas.noteCopiesIn(&copies);
        canvas.setPen(0, 1);
        canvas.setRasterOp(gdi::R2_NOT);
        canvas.setBrush(gdi::BrushStyle::Hollow);
        canvas.Rectangle(left, top, W - 10, H - 10);
        canvas.noteCopiesIn(nullptr);
    }
    // Shares only after the new rectangle is drawn: by then it is known which noted tiles the
    // feedback still lies on. Those stay copies, and the ones it left go back to their originals.
    void putOn(int left, int top)
    {
        draw(left, top);
        copies.shareAgain(drawing);
    }
    // Inverting the same pixels twice restores them, so the position must be the one last given to
    // putOn. Nothing is shared again here: the tiles stay noted copies, and a putOn that follows
    // can draw on them without copying once more.
    void takeOff(int left, int top)
    {
        draw(left, top);
        copies.forgetWrites();
    }
};

// Inverted feedback drawn and drawn again: the tiles it copied share their
// originals again, except where other drawing changed them in between.
TEST(TileSharing, FeedbackTakenOffSharesTheTilesItCopiedAgain)
{
    const Bitmap captured = gditest::patternBitmap(W, H, 5);
    for (const bool drawnInBetween : { false, true }) {
        Bitmap drawing = captured;
        Feedback feedback(drawing);
        feedback.putOn(10, 10);
        ASSERT_FALSE(feedback.copies.isEmpty()) << "the tiles it is on stay noted";
        EXPECT_FALSE(drawing.sharesTile(captured, 0, 0)) << "the feedback copied its tiles";
        Bitmap expected = fullCopy(captured);
        if (drawnInBetween) {
            // The pixel lies in tile 1,0, which the feedback copied for its top edge. Row 12 is
            // two below that edge at 10, so taking the feedback off does not invert the new
            // colour.
            drawing.setPixel(T + 5, 12, 0x00FF00);
            expected.setPixel(T + 5, 12, 0x00FF00);
        }
        feedback.takeOff(10, 10);
        feedback.copies.shareAgain(drawing);
        // The notes are gone in both runs, also for the tile that was changed in between and could
        // not share its original again.
        EXPECT_TRUE(feedback.copies.isEmpty());
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column)
                EXPECT_EQ(
                    drawing.sharesTile(captured, column, row), !(drawnInBetween && column == 1 && row == 0))
                    << "tile " << column << "," << row;
        EXPECT_EQ(drawing, expected);
    }
}

// Moved by a pixel, the rectangle leaves the first row and column of tiles
// and stays on the tiles of its right and bottom edges.
TEST(TileSharing, FeedbackMovedALittleKeepsTheTilesItStaysOnAndSharesTheOnesItLeft)
{
    const Bitmap captured = gditest::patternBitmap(W, H, 5);
    Bitmap drawing = captured;
    Feedback feedback(drawing);
    // Gives the address of the first pixel of the tile in column 3, row 2. The rectangle's far
    // corner at (3T + 10, 2T + 20) lies in it for both positions. The length that run reports is
    // not needed.
    const auto memoryOfTile32 = [&drawing] {
        int length = 0;
        return gdi::detail::PixelAccess::run(drawing, 3 * T, 2 * T, length);
    };
    feedback.putOn(T - 1, T - 1);
    const std::uint32_t* stayedOn = memoryOfTile32();
    feedback.takeOff(T - 1, T - 1);
    // At (T - 1, T - 1) the corner pixel was in tile 0,0 and tile 1,1 lay untouched inside the
    // outline. At (T, T) the corner is in tile 1,1, which now gets copied, and tile 0,0 is free to
    // share.
    feedback.putOn(T, T);
    EXPECT_EQ(memoryOfTile32(), stayedOn) << "neither shared nor copied again";
    EXPECT_TRUE(drawing.sharesTile(captured, 0, 0)) << "a tile it left shares its original again";
    EXPECT_TRUE(drawing.sharesTile(captured, 2, 0));
    EXPECT_FALSE(drawing.sharesTile(captured, 1, 1)) << "a tile it is on is a copy";
    feedback.takeOff(T, T);
    feedback.copies.shareAgain(drawing);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            EXPECT_TRUE(drawing.sharesTile(captured, column, row)) << "tile " << column << "," << row;
}

TEST(TileSharing, TileMemoryLetGoServesTheNextTile)
{
    Bitmap::Tile tile = gdi::newTileMemory();
    // Kept only to compare addresses; it is not read after the reset. No other tile may be taken
    // before the comparison, as it could be given this memory.
    const std::uint32_t* memory = tile.get();
    tile.reset();
    EXPECT_EQ(gdi::newTileMemory().get(), memory);
}

TEST(TileSharing, AFlatImageShowsTheBitmapAsItIsNow)
{
    Bitmap bitmap = gditest::patternBitmap(W, H, 4);
    const Bitmap copy = bitmap;
    // Asking for the image before the write matters: an image kept from this call and handed out
    // unchanged afterwards would fail the next check.
    const QImage before = bitmap.image();
    bitmap.setPixel(W - 1, H - 1, 0x123456);
    // A colour has red in its lowest byte, a QImage pixel has it above green and blue. So 0x123456
    // is red 0x56, green 0x34, blue 0x12 and becomes 0xFF563412.
    EXPECT_EQ(bitmap.image().pixel(W - 1, H - 1), 0xFF563412u) << "the write shows in the image";
    EXPECT_EQ(copy.image(), before) << "the copy's image is the one before the write";
    EXPECT_EQ(bitmap.toImage(), bitmap.image());
}

TEST(TileSharing, ABitmapMovedFromIsEmpty)
{
    Bitmap from = gditest::patternBitmap(W, H);
    const Bitmap snapshot = fullCopy(from);
    const Bitmap to = std::move(from);
    EXPECT_EQ(to, snapshot);
    EXPECT_TRUE(from.isEmpty()); // NOLINT(bugprone-use-after-move): being empty is the contract
    EXPECT_EQ(from.width(), 0);
    // A pixel outside the bitmap reads as 0, and an empty bitmap has no other kind.
    EXPECT_EQ(from.pixel(0, 0), 0u);
}

// Random drawing on a set of pictures that are copied from each other at
// random, as the drawing, undo and output pictures are, next to the same
// drawing on full copies: the shared copies hold the same pixels all along.
TEST(TileSharingProperty, SharedCopiesHoldWhatFullCopiesWould)
{
    const gdi::RasterOp ops[] = { gdi::R2_NOT, gdi::R2_MASKPEN, gdi::R2_COPYPEN, gdi::R2_BLACK };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // The seed fixes the run, so the seed in a failure message is enough to repeat it with the
        // same standard library.
        std::mt19937 random(seed);
        auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        std::vector<Bitmap> shared { gditest::patternBitmap(W, H, seed) };
        // Pictures with the same index belong together: each step does the same to both, with the
        // same random values. Drawing a value separately for one side would make them differ
        // without any fault in the tiles.
        std::vector<Bitmap> full { fullCopy(shared[0]) };
        std::string history;
        for (int step = 0; step < 150; ++step) {
            // Both indexes may be the same, so assigning a picture to itself and copying a block
            // within one picture come up too.
            const int i = below(int(shared.size()));
            const int j = below(int(shared.size()));
            Canvas canvas(shared[std::size_t(i)]);
            Canvas fullCanvas(full[std::size_t(i)]);
            const int roll = below(100);
            // With five pictures there is no room for another, and a roll below 15 falls through
            // to the assignment. Its share then grows from 10 to 25 in 100.
            if (roll < 15 && shared.size() < 5) {
                shared.push_back(shared[std::size_t(i)]);
                full.push_back(fullCopy(full[std::size_t(i)]));
                history += "copy " + std::to_string(i) + "; ";
            } else if (roll < 25) {
                shared[std::size_t(i)] = shared[std::size_t(j)];
                full[std::size_t(i)] = fullCopy(full[std::size_t(j)]);
                history += std::to_string(i) + " = " + std::to_string(j) + "; ";
            } else if (roll < 70) {
                const gditest::Shape shape = gditest::randomShape(random, W, H);
                const gdi::RasterOp op = ops[below(4)];
                shape.draw(canvas, op);
                shape.draw(fullCanvas, op);
                history += shape.describe() + " on " + std::to_string(i) + "; ";
            } else if (roll < 85) {
                // Whole tiles now and then, as the eraser's box copies them.
                const bool lined = below(3) == 0;
                const int dx = below(W) - 20, dy = below(H) - 20;
                // When lined up, source and target lie -1, 0 or 1 tiles apart, so pixels keep
                // their place within a tile and whole tiles can be shared. Otherwise the source
                // position is independent.
                const int sx = lined ? dx + T * (below(3) - 1) : below(W) - 20;
                const int sy = lined ? dy + T * (below(3) - 1) : below(H) - 20;
                const int w = below(2 * T + 40), h = below(2 * T + 40);
                canvas.BitBlt(dx, dy, w, h, shared[std::size_t(j)], sx, sy);
                fullCanvas.BitBlt(dx, dy, w, h, full[std::size_t(j)], sx, sy);
                history += "blit " + std::to_string(j) + " to " + std::to_string(i) + "; ";
            } else if (roll < 92) {
                // The corners are drawn independently, so a rectangle may be reversed, such as
                // left 100 and right 45. Only the agreement of both sides is checked here.
                const Rect to { below(W), below(H), below(W) + 40, below(H) + 40 };
                const Rect from { below(W), below(H), below(W) + 30, below(H) + 30 };
                canvas.StretchBlt(to, shared[std::size_t(j)], from);
                fullCanvas.StretchBlt(to, full[std::size_t(j)], from);
                history += "stretch " + std::to_string(j) + " to " + std::to_string(i) + "; ";
            } else if (roll < 97) {
                const gdi::Color colour = gdi::Color(random() & 0xFFFFFF);
                for (Canvas* c : { &canvas, &fullCanvas }) {
                    c->setFont(testFont());
                    c->setFontColor(colour);
                }
                const int x = below(W), y = below(H);
                canvas.TextOut(x - 20, y - 10, "Tiles");
                fullCanvas.TextOut(x - 20, y - 10, "Tiles");
                history += "text on " + std::to_string(i) + "; ";
            } else {
                const gdi::Color colour = gdi::Color(random() & 0xFFFFFF);
                shared[std::size_t(i)].fill(colour);
                full[std::size_t(i)].fill(colour);
                history += "fill " + std::to_string(i) + "; ";
            }
            // Compares each picture, not just the one drawn on, because a write leaking through a
            // shared tile shows up in another picture.
            for (std::size_t k = 0; k < shared.size(); ++k)
                ASSERT_EQ(shared[k].toImage(), full[k].toImage())
                    << "seed " << seed << ", picture " << k << " after: " << history;
        }
    }
}

// Drawing across tile edges gives what drawing on flat memory gives.

// Every block copy, also one of a picture onto itself, puts each pixel of the
// block where it belongs and leaves every other pixel.
TEST(TileEdges, BlockCopiesMoveEachPixelOfTheBlock)
{
    std::mt19937 random(5);
    auto within = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 300; ++round) {
        const bool self = round % 3 == 0;
        Bitmap target = gditest::patternBitmap(W, H, unsigned(round));
        const Bitmap other = gditest::patternBitmap(W - 7, H + 5, unsigned(round) + 1000);
        // When the target is its own source, the copy overwrites pixels it has yet to be compared
        // with, so the expected values come from a copy made beforehand.
        const Bitmap source = self ? fullCopy(target) : other;
        const Bitmap before = fullCopy(target);
        const int dx = within(-40, W), dy = within(-40, H), sx = within(-40, W), sy = within(-40, H);
        const int w = within(0, W), h = within(0, H);
        SCOPED_TRACE(::testing::Message() << (self ? "self " : "") << dx << "," << dy << " " << w << "x" << h
                                          << " from " << sx << "," << sy);
        Canvas(target).BitBlt(dx, dy, w, h, self ? target : other, sx, sy);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // A target pixel maps back by the offset between the two corners. With dx = 10 and
                // sx = -5, x = 12 gives fx = -3, outside the source, and keeps its old pixel; x =
                // 15 gives 0 and is copied.
                const int fx = x - dx + sx, fy = y - dy + sy;
                const bool copied = x >= dx && x < dx + w && y >= dy && y < dy + h && fx >= 0 && fy >= 0
                    && fx < source.width() && fy < source.height();
                ASSERT_EQ(target.pixel(x, y), copied ? source.pixel(fx, fy) : before.pixel(x, y))
                    << x << "," << y;
            }
    }
}

TEST(TileEdges, StretchPutsTheNearestSourcePixelEverywhere)
{
    std::mt19937 random(6);
    auto within = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 100; ++round) {
        const Bitmap source = gditest::patternBitmap(W, H, unsigned(round));
        Bitmap target = gditest::patternBitmap(W + 9, H - 3, unsigned(round) + 500);
        const Bitmap before = fullCopy(target);
        // Only the left and top of this rectangle are used; the next line adds a width and height
        // of at least 1.
        const Rect to { within(-30, W), within(-30, H), 0, 0 };
        const Rect destination { to.Left, to.Top, to.Left + within(1, 2 * T), to.Top + within(1, 2 * T) };
        const int sl = within(-10, W), st = within(-10, H);
        const Rect from { sl, st, sl + within(1, 3 * T), st + within(1, 3 * T) };
        SCOPED_TRACE(::testing::Message()
            << "onto " << destination.Left << "," << destination.Top << " " << destination.width() << "x"
            << destination.height() << " from " << from.Left << "," << from.Top << " " << from.width() << "x"
            << from.height());
        Canvas(target).StretchBlt(destination, source, from);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                // The expected position comes from the same helper the library offers, so this
                // test is about clipping and tile edges rather than the rounding rule itself.
                const auto fx = gdi::detail::stretchSource(
                    x - destination.Left, destination.width(), from.Left, from.width());
                const auto fy = gdi::detail::stretchSource(
                    y - destination.Top, destination.height(), from.Top, from.height());
                const bool inside = x >= destination.Left && x < destination.Right && y >= destination.Top
                    && y < destination.Bottom && fx >= 0 && fy >= 0 && fx < W && fy < H;
                ASSERT_EQ(target.pixel(x, y), inside ? source.pixel(int(fx), int(fy)) : before.pixel(x, y))
                    << x << "," << y;
            }
    }
}

// Text is QPainter's text drawn on the picture, wherever it meets tile edges
// or the picture's own.
TEST(TileEdges, TextIsWhatQPainterDrawsOnTheWholePicture)
{
    const QFont font = testFont();
    const QFontMetrics metrics(font, &gditest::patternBitmap(1, 1).image());
    const struct {
        // The places cross a corner of four tiles, a column edge, the left and bottom edges of the
        // picture, its right and top edges, and the start of the cut-off column.
        int x, y;
    } places[]
        = { { T - 12, T - 15 }, { 2 * T - 30, 5 }, { -15, H - 12 }, { W - 40, -8 }, { 3 * T - 3, T + 20 } };
    for (const auto& at : places) {
        SCOPED_TRACE(::testing::Message() << "text at " << at.x << "," << at.y);
        Bitmap bitmap = gditest::patternBitmap(W, H, 9);
        QImage flat = bitmap.toImage();
        Canvas canvas(bitmap);
        canvas.setFont(font);
        canvas.setFontColor(0x00FFFF);
        canvas.TextOut(at.x, at.y, "Kachel gW");
        {
            // The inner block ends the painter before the flat image is compared.
            QPainter painter(&flat);
            painter.setFont(font);
            // The same yellow as 0x00FFFF above, where red is the lowest byte.
            painter.setPen(QColor(255, 255, 0));
            // TextOut takes the top of the text and drawText its baseline, so the ascent is added.
            painter.drawText(QPoint(at.x, at.y + metrics.ascent()), "Kachel gW");
        }
        EXPECT_EQ(bitmap.toImage(), flat);
    }
}

} // namespace

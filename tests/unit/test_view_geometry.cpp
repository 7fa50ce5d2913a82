/*
 * Tests the arithmetic behind the drawing surface, mostly as tables of named rows run through
 * parameterised tests. The first part covers rectangles: fitting them into bounds, hit testing,
 * and turning an anchor and a pointer into a selected area with its captions. The second covers
 * the read-out panel and the zoom view, where offsets, factor and picture points must agree with
 * each other. The last covers colour text and the magnifier. Many rows sit exactly on a limit or
 * one pixel beside it, since that is where such code goes wrong.
 */
#include "surface/ShapeGeometry.h"
#include "surface/ViewGeometry.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace gdi {
// Readable failure messages for the geometry types. Static, so that another
// test file may print them its own way.
static void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
// Both overloads stand in gdi because GoogleTest looks for PrintTo in the namespace of the printed
// type.
static void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace gdi

namespace {

// Names a test after its row and works for any case type with a name member. The names may hold
// only letters, digits and underscores and must differ within a table.
struct RowName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// The value that stands for no selection. areaFromPoints must return exactly this, and
// BereichGueltig must reject it.
const gdi::Rect keinBereich { -1, -1, -1, -1 };

// RechteckEinpassen: one table for both variants, bounds (0, 0) to (100, 80).

struct FitCase {
    const char* name;
    gdi::Rect in;
    gdi::Rect expected;
};

// A rectangle that sticks out is moved and keeps its size: -15 to 25 moves by 15 to 0 to 40. Only
// one larger than the bounds is cut, so -10 to 140, 150 wide, becomes 0 to 100.
const FitCase fitCases[] = {
    { "fits_unchanged", { 10, 10, 50, 40 }, { 10, 10, 50, 40 } },
    { "touching_all_edges_unchanged", { 0, 0, 100, 80 }, { 0, 0, 100, 80 } },
    { "left_out_shifts_right", { -15, 10, 25, 40 }, { 0, 10, 40, 40 } },
    { "top_out_shifts_down", { 10, -5, 50, 25 }, { 10, 0, 50, 30 } },
    { "right_out_shifts_left", { 80, 10, 120, 40 }, { 60, 10, 100, 40 } },
    { "bottom_out_shifts_up", { 10, 70, 50, 100 }, { 10, 50, 50, 80 } },
    { "top_left_corner_out_shifts_both", { -3, -4, 17, 16 }, { 0, 0, 20, 20 } },
    { "wider_than_bounds_ends_at_left_and_cut_at_right", { -10, 20, 140, 40 }, { 0, 20, 100, 40 } },
    { "wider_than_bounds_from_the_right_too", { 30, 20, 180, 40 }, { 0, 20, 100, 40 } },
    { "taller_than_bounds_ends_at_top_and_cut_at_bottom", { 10, -30, 50, 90 }, { 10, 0, 50, 80 } },
};

class RechteckEinpassenTest : public testing::TestWithParam<FitCase> { };

TEST_P(RechteckEinpassenTest, IntegerVariant)
{
    const FitCase& c = GetParam();
    // Works on a copy, because RechteckEinpassen changes the four edges in place and the parameter
    // is const.
    gdi::Rect r = c.in;
    RechteckEinpassen(r.Left, r.Top, r.Right, r.Bottom, 0, 0, 100, 80);
    EXPECT_EQ(r, c.expected);
}

TEST_P(RechteckEinpassenTest, FloatVariant)
{
    const FitCase& c = GetParam();
    float l = float(c.in.Left), t = float(c.in.Top), r = float(c.in.Right), b = float(c.in.Bottom);
    RechteckEinpassen(l, t, r, b, 0.0f, 0.0f, 100.0f, 80.0f);
    // Exact comparison is fine here, since small whole numbers have an exact float form.
    EXPECT_EQ(l, float(c.expected.Left));
    EXPECT_EQ(t, float(c.expected.Top));
    EXPECT_EQ(r, float(c.expected.Right));
    EXPECT_EQ(b, float(c.expected.Bottom));
}

INSTANTIATE_TEST_SUITE_P(Cases, RechteckEinpassenTest, testing::ValuesIn(fitCases), RowName());

TEST(RechteckEinpassen, FractionalShiftKeepsTheSize)
{
    // The values are exact binary fractions, so no tolerance is needed. Left moves by 1.5 and
    // takes right from 8.5 to 10; bottom moves up by 2 and takes top from 2.25 to 0.25.
    float l = -1.5f, t = 2.25f, r = 8.5f, b = 12.0f;
    RechteckEinpassen(l, t, r, b, 0.0f, 0.0f, 100.0f, 10.0f);
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(r, 10.0f);
    EXPECT_EQ(t, 0.25f);
    EXPECT_EQ(b, 10.0f);
}

// PunktImRechteck on the rectangle (10, 20) to (30, 40).

struct PointCase {
    const char* name;
    int x, y;
    bool inside;
};

// Right and bottom belong to the rectangle here: (30, 40) is inside and x = 31 is not. The
// selected areas further down differ, as their Right and Bottom lie one past the last pixel.
const PointCase pointCases[] = {
    { "inside", 15, 25, true },
    { "top_left_corner_counts", 10, 20, true },
    { "bottom_right_corner_counts", 30, 40, true },
    { "left_of_left_edge", 9, 25, false },
    { "right_of_right_edge", 31, 25, false },
    { "above_top_edge", 15, 19, false },
    { "below_bottom_edge", 15, 41, false },
};

class PunktImRechteckTest : public testing::TestWithParam<PointCase> { };

TEST_P(PunktImRechteckTest, AllEdgesInclusive)
{
    const PointCase& c = GetParam();
    EXPECT_EQ(PunktImRechteck(c.x, c.y, 10, 20, 30, 40), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, PunktImRechteckTest, testing::ValuesIn(pointCases), RowName());

// BereichGueltig

struct ValidCase {
    const char* name;
    gdi::Rect bereich;
    bool valid;
};

// Column 0 alone does not count as a selection: Right = 1 is rejected even with 50 rows, while
// Right = 2 is accepted with a single row.
const ValidCase validCases[] = {
    { "none", keinBereich, false },
    { "two_columns_from_x0", { 0, 0, 2, 1 }, true },
    { "only_column_x0", { 0, 0, 1, 50 }, false },
    { "left_negative", { -1, 0, 10, 10 }, false },
    { "top_negative", { 0, -1, 10, 10 }, false },
    { "bottom_negative", { 0, 0, 10, -1 }, false },
    { "ordinary_area", { 100, 200, 301, 401 }, true },
};

class BereichGueltigTest : public testing::TestWithParam<ValidCase> { };

TEST_P(BereichGueltigTest, DecidesWhetherAnAreaIsSelected)
{
    const ValidCase& c = GetParam();
    EXPECT_EQ(BereichGueltig(c.bereich), c.valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, BereichGueltigTest, testing::ValuesIn(validCases), RowName());

// areaFromPoints

struct AreaCase {
    const char* name;
    // The anchor comes first and the pointer second. A value of -1 in either anchor coordinate
    // means that there is no anchor.
    int startX, startY, aktX, aktY;
    gdi::Rect expected;
    // Stored apart from the expected area, because a drag along column 0 yields a real rectangle
    // that BereichGueltig still rejects.
    bool valid;
};

// Both end points belong to the area, so dragging between 100 and 300 gives Right = 301 and a
// width of 201. The direction of the drag makes no difference.
const AreaCase areaCases[] = {
    { "drag_up_left_from_300_400_to_100_200", 300, 400, 100, 200, { 100, 200, 301, 401 }, true },
    { "drag_down_right_gives_the_same_area", 100, 200, 300, 400, { 100, 200, 301, 401 }, true },
    { "one_pixel_right_is_2_wide_1_tall", 50, 60, 51, 60, { 50, 60, 52, 61 }, true },
    { "click_without_moving_is_none", 50, 60, 50, 60, keinBereich, false },
    { "no_anchor_is_none", -1, -1, 50, 60, keinBereich, false },
    { "anchor_with_only_x_set_is_none", 10, -1, 50, 60, keinBereich, false },
    { "drag_along_column_0_is_not_valid", 0, 10, 0, 90, { 0, 10, 1, 91 }, false },
    { "drag_from_column_0_one_right_is_valid", 0, 10, 1, 10, { 0, 10, 2, 11 }, true },
};

class BereichAusPunktenTest : public testing::TestWithParam<AreaCase> { };

TEST_P(BereichAusPunktenTest, AnchorAndPointerBothInside)
{
    const AreaCase& c = GetParam();
    const gdi::Rect r = areaFromPoints(c.startX, c.startY, c.aktX, c.aktY);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(BereichGueltig(r), c.valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, BereichAusPunktenTest, testing::ValuesIn(areaCases), RowName());

// Captions of the info panel and of the read-out.

struct InfoCase {
    const char* name;
    gdi::Rect bereich;
    const char* caption;
};

// The caption names the last pixel inside, not the stored edge: Right = 300 is shown as 299, and
// the width is 300 - 100 = 200. It begins with a blank.
const InfoCase infoCases[] = {
    { "area_100_200_301_401", { 100, 200, 301, 401 }, " (100,200) - (300,400)  B:201 H:201" },
    { "area_100_200_300_350_shows_last_pixel_inside", { 100, 200, 300, 350 },
        " (100,200) - (299,349)  B:200 H:150" },
    { "two_pixels_at_origin", { 0, 0, 2, 1 }, " (0,0) - (1,0)  B:2 H:1" },
};

class BereichInfoTextTest : public testing::TestWithParam<InfoCase> { };

TEST_P(BereichInfoTextTest, CornersAndSize)
{
    const InfoCase& c = GetParam();
    EXPECT_EQ(areaInfoText(c.bereich), QString::fromUtf8(c.caption));
}

INSTANTIATE_TEST_SUITE_P(Cases, BereichInfoTextTest, testing::ValuesIn(infoCases), RowName());

struct ReadoutCase {
    const char* name;
    // Here the pointer comes first and the anchor second, the reverse of areaFromPoints. Swapped
    // arguments would compile without a warning.
    int aktX, aktY, startX, startY;
    const char* caption;
};

// Sizes count both end points: 300 - 100 + 1 = 201. A pointer on its anchor therefore reads as one
// pixel, although areaFromPoints returns no area for it. Unlike areaInfoText, this text has no
// leading blank.
const ReadoutCase readoutCases[] = {
    { "no_pointer_point_is_empty", -1, -1, -1, -1, "" },
    { "pointer_y_unset_is_empty", 640, -1, 10, 10, "" },
    { "no_anchor_shows_the_pointer", 640, 512, -1, -1, "(640,512)" },
    { "anchor_with_only_y_set_shows_the_pointer", 640, 512, -1, 5, "(640,512)" },
    { "drag_up_left_orders_the_corners", 100, 200, 300, 400, "(100,200) - (300,400)  B:201 H:201" },
    { "x_and_y_ordered_separately", 100, 400, 300, 200, "(100,200) - (300,400)  B:201 H:201" },
    { "pointer_on_the_anchor_is_one_pixel", 0, 0, 0, 0, "(0,0) - (0,0)  B:1 H:1" },
};

class KoordinatenTextTest : public testing::TestWithParam<ReadoutCase> { };

TEST_P(KoordinatenTextTest, ReadOut)
{
    const ReadoutCase& c = GetParam();
    EXPECT_EQ(coordinatesText(c.aktX, c.aktY, c.startX, c.startY), QString::fromUtf8(c.caption));
}

INSTANTIATE_TEST_SUITE_P(Cases, KoordinatenTextTest, testing::ValuesIn(readoutCases), RowName());

TEST(AreaShiftDrag, SquareFrom10_10Towards30_50)
{
    // The pointer is 20 to the right and 40 down; the shorter distance sets the side, so the point
    // becomes (30, 30). Read-out and area must then agree on 21 by 21 pixels.
    const gdi::Point akt = constrainSquare({ 10, 10 }, { 30, 50 });
    EXPECT_EQ(coordinatesText(akt.x, akt.y, 10, 10), QStringLiteral("(10,10) - (30,30)  B:21 H:21"));
    const gdi::Rect bereich = areaFromPoints(10, 10, akt.x, akt.y);
    EXPECT_EQ(bereich, (gdi::Rect { 10, 10, 31, 31 }));
    EXPECT_EQ(areaInfoText(bereich), QStringLiteral(" (10,10) - (30,30)  B:21 H:21"));
}

// dodgePanel: the 266 x 19 read-out on a 1600 pixel wide view. At the
// top-left it covers the pixels -1..264 and -1..17; at the top-right it
// starts at 1600 - 266 + 1 = 1335.

struct DodgeCase {
    const char* name;
    int aktX, aktY, panelLeft;
    int expectedLeft;
};

// The panel jumps one pixel early on its right and bottom sides: -1 + 266 = 265 still triggers it
// and 266 does not, and likewise 18 and 19 downwards. On the left side there is no such margin, as
// 1334 leaves the right-hand panel where it is. Only the panel's present place counts.
const DodgeCase dodgeCases[] = {
    { "pointer_on_left_panel_jumps_right", 100, 5, -1, 1335 },
    { "pointer_on_screen_corner_jumps_right", 0, 0, -1, 1335 },
    { "one_pixel_right_of_left_panel_still_jumps", 265, 0, -1, 1335 },
    { "one_pixel_below_left_panel_still_jumps", 0, 18, -1, 1335 },
    { "two_pixels_right_of_left_panel_stays", 266, 0, -1, -1 },
    { "two_pixels_below_left_panel_stays", 0, 19, -1, -1 },
    { "pointer_on_right_panel_jumps_back", 1500, 5, 1335, -1 },
    { "pointer_on_right_panels_left_edge_jumps_back", 1335, 17, 1335, -1 },
    { "left_of_right_panel_stays", 1334, 5, 1335, 1335 },
    { "under_the_left_corner_while_panel_is_right_stays", 100, 5, 1335, 1335 },
};

class PanelAusweichenTest : public testing::TestWithParam<DodgeCase> { };

TEST_P(PanelAusweichenTest, NewLeftEdge)
{
    const DodgeCase& c = GetParam();
    EXPECT_EQ(dodgePanel(c.aktX, c.aktY, c.panelLeft, -1, 266, 19, 1600), c.expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelAusweichenTest, testing::ValuesIn(dodgeCases), RowName());

// Zoom view

void expectOffsets(ZoomOffsets actual, ZoomOffsets expected)
{
    EXPECT_EQ(actual.horz, expected.horz);
    EXPECT_EQ(actual.vert, expected.vert);
}

TEST(zoomEntryOffsets, WheelEntryAt500_300KeepsThatPixelUnderThePointer)
{
    // Entering at factor 2 gives 500 - 500 * 2 = -500. Going back, (500 + 500) / 2 = 500 is the
    // same pixel, which the second check confirms.
    const ZoomOffsets off = zoomEntryOffsets(500.0f, 300.0f, 2.0f);
    expectOffsets(off, { -500.0f, -300.0f });
    EXPECT_EQ(picturePointUnder(500, 300, off.horz, off.vert, 2.0f), (gdi::Point { 500, 300 }));
}

struct AroundCase {
    const char* name;
    float x, y, offH, offV, alt, neu;
    ZoomOffsets expected;
};

// First the picture point under the pointer is found with the old factor, then the offset that
// keeps it there with the new one. In the first row (500 + 500) / 2 = 500, and 500 - 500 * 3 =
// -1000.
const AroundCase aroundCases[] = {
    { "wheel_200_to_300_at_500_300", 500, 300, -500, -300, 2, 3, { -1000, -600 } },
    { "button_300_to_400_at_centre_800_600", 800, 600, -1600, -1200, 3, 4, { -2400, -1800 } },
    { "out_to_100_at_centre", 800, 600, -800, -600, 2, 1, { 0, 0 } },
    // The picture point 1/3 is held as a float; in double the offset would
    // round to -2.33333325 instead.
    { "picture_point_held_as_32_bit_float", 1, 1, 0, 0, 3, 10, { -2.33333349f, -2.33333349f } },
};

class ZoomUmPunktTest : public testing::TestWithParam<AroundCase> { };

TEST_P(ZoomUmPunktTest, KeepsThePicturePointUnderThePointer)
{
    const AroundCase& c = GetParam();
    expectOffsets(zoomAboutPoint(c.x, c.y, c.offH, c.offV, c.alt, c.neu), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomUmPunktTest, testing::ValuesIn(aroundCases), RowName());

// clampZoomOffsets; unless a row says otherwise, a 1600 x 1200 picture
// on a 1600 x 1200 view.

struct ClampCase {
    const char* name;
    float offH, offV, faktor;
    int bitmapW, bitmapH;
    ZoomOffsets expected;
};

// An offset may run from view size minus zoomed picture size up to 0. At factor 2 that is 1600 -
// 3200 = -1600, at factor 10 it is -14400, and at factor 1 only 0 is left. For the 500 wide
// picture the lower bound is 1600 - 1000 = 600, above 0, and it wins.
const ClampCase clampCases[] = {
    { "at_200_inside_unchanged", -800, -600, 2, 1600, 1200, { -800, -600 } },
    { "at_200_dragged_right_stops_at_0", 40, 25, 2, 1600, 1200, { 0, 0 } },
    { "at_200_dragged_left_stops_at_minus_1600", -1700, -1300, 2, 1600, 1200, { -1600, -1200 } },
    { "at_200_exactly_at_far_edge", -1600, -1200, 2, 1600, 1200, { -1600, -1200 } },
    { "at_1000_far_edge", -20000, -20000, 10, 1600, 1200, { -14400, -10800 } },
    { "at_100_always_0", -5, 5, 1, 1600, 1200, { 0, 0 } },
    { "picture_too_small_lower_bound_wins", -100, 30, 2, 500, 400, { 600, 400 } },
};

class ZoomOffsetsEinpassenTest : public testing::TestWithParam<ClampCase> { };

TEST_P(ZoomOffsetsEinpassenTest, PictureCoversTheView)
{
    const ClampCase& c = GetParam();
    // The view size is passed before the picture size; only the latter varies between the rows.
    expectOffsets(clampZoomOffsets(c.offH, c.offV, c.faktor, 1600, 1200, c.bitmapW, c.bitmapH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomOffsetsEinpassenTest, testing::ValuesIn(clampCases), RowName());

struct PixelCase {
    const char* name;
    int x, y;
    float offH, offV, faktor;
    gdi::Point expected;
};

// The picture pixel is (pointer - offset) / factor, rounded down: (101 + 100) / 2 = 100.5 gives
// 100. Left of the picture, (9 - 10) / 2 = -0.5 must give -1, as cutting off the fraction would
// give 0, a pixel inside the picture.
const PixelCase pixelCases[] = {
    { "pointer_101_51_at_offsets_minus_100_minus_50", 101, 51, -100, -50, 2, { 100, 50 } },
    { "pointer_100_50_same_pixel", 100, 50, -100, -50, 2, { 100, 50 } },
    { "pointer_102_52_next_pixel", 102, 52, -100, -50, 2, { 101, 51 } },
    { "factor_1_is_the_view_point", 37, 41, 0, 0, 1, { 37, 41 } },
    { "factor_3_fractional_offsets", 10, 10, -0.5f, -2.5f, 3, { 3, 4 } },
    { "left_of_picture_floors_to_minus_1", 9, 9, 10, 10, 2, { -1, -1 } },
    { "further_left_floors_towards_minus_infinity", 5, 3, 10, 10, 2, { -3, -4 } },
};

class BildpunktUnterTest : public testing::TestWithParam<PixelCase> { };

TEST_P(BildpunktUnterTest, PicturePixel)
{
    const PixelCase& c = GetParam();
    EXPECT_EQ(picturePointUnder(c.x, c.y, c.offH, c.offV, c.faktor), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BildpunktUnterTest, testing::ValuesIn(pixelCases), RowName());

struct StepCase {
    const char* name;
    // An index into Zoomfaktoren and not the factor: step 7 already stands for 800%. The rows
    // begin at 1, so entry 0 is not covered.
    int stufe;
    const char* text;
};

const StepCase stepCases[] = {
    { "step_1_is_100", 1, "100%" },
    { "step_2_is_200", 2, "200%" },
    { "step_3_is_300", 3, "300%" },
    { "step_4_is_400", 4, "400%" },
    { "step_5_is_500", 5, "500%" },
    { "step_6_is_600", 6, "600%" },
    { "step_7_skips_700_to_800", 7, "800%" },
    { "step_8_skips_900_to_1000", 8, "1000%" },
};

class ZoomStufeTest : public testing::TestWithParam<StepCase> { };

TEST_P(ZoomStufeTest, PerCentText)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(zoomPercentText(float(Zoomfaktoren[c.stufe])), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomStufeTest, testing::ValuesIn(stepCases), RowName());

struct ColourCase {
    const char* name;
    gdi::Color farbe;
    const char* text;
};

// The last row shows the byte order of a colour value: red is the lowest byte and blue the third,
// so 0xFF0A0B0C reads as 0C, 0B, 0A. The text turns that order round and leaves out the top byte.
const ColourCase colourCases[] = {
    { "pure_red", gdi::rgb(255, 0, 0), "#FF0000" },
    { "pure_blue_is_last", gdi::rgb(0, 0, 255), "#0000FF" },
    { "dodger_blue_upper_case", gdi::rgb(0x1E, 0x90, 0xFF), "#1E90FF" },
    { "white", gdi::rgb(255, 255, 255), "#FFFFFF" },
    { "black_keeps_leading_zeros", gdi::rgb(0, 0, 0), "#000000" },
    { "top_byte_ignored", 0xFF0A0B0Cu, "#0C0B0A" },
};

class FarbTextTest : public testing::TestWithParam<ColourCase> { };

TEST_P(FarbTextTest, HashAndRedGreenBlue)
{
    const ColourCase& c = GetParam();
    EXPECT_EQ(colourText(c.farbe), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, FarbTextTest, testing::ValuesIn(colourCases), RowName());

// Magnifier

struct SizeCase {
    const char* name;
    int strichdicke;
    MagnifierSize size;
    int areaW2, areaH2, areaW4, areaH4;
};

const SizeCase sizeCases[] = {
    { "width_3_height_55_5_rounds_to_even", 3, { 74, 56 }, 37, 28, 18, 14 },
    { "width_7", 7, { 172, 129 }, 86, 64, 43, 32 },
    { "width_13", 13, { 320, 240 }, 160, 120, 80, 60 },
    { "width_21_height_387_75_gives_388", 21, { 517, 388 }, 258, 194, 129, 97 },
};

class LupenGroesseTest : public testing::TestWithParam<SizeCase> { };

TEST_P(LupenGroesseTest, SizeAndPictureAreaAtBothFactors)
{
    const SizeCase& c = GetParam();
    const MagnifierSize size = magnifierSize(c.strichdicke);
    EXPECT_EQ(size.w, c.size.w);
    EXPECT_EQ(size.h, c.size.h);
    const gdi::Rect at2 = magnifierGeometry(800, 600, c.strichdicke, 2, 1600, 1200).pictureArea;
    EXPECT_EQ(at2.width(), c.areaW2);
    EXPECT_EQ(at2.height(), c.areaH2);
    const gdi::Rect at4 = magnifierGeometry(800, 600, c.strichdicke, 4, 1600, 1200).pictureArea;
    EXPECT_EQ(at4.width(), c.areaW4);
    EXPECT_EQ(at4.height(), c.areaH4);
}

INSTANTIATE_TEST_SUITE_P(Cases, LupenGroesseTest, testing::ValuesIn(sizeCases), RowName());

// magnifierGeometry on a 1600 x 1200 view.

struct MagnifierCase {
    const char* name;
    int aktX, aktY, strichdicke, faktor;
    gdi::Rect area;
    gdi::Rect layer;
    gdi::Point cross;
};

// Area and layer are centred on the pointer and then moved back inside their limits, 0 to 1600 for
// the area and -1 to 1601 for the layer. The cross is the pointer measured from the layer's
// corner: at (5, 5) it is 5 + 1 = 6, and at x = 1598 it is 1598 - 1281 = 317. So it leaves the
// middle of the magnifier near an edge.
const MagnifierCase magnifierCases[] = {
    { "width_13_factor_2_at_800_600", 800, 600, 13, 2, { 720, 540, 880, 660 }, { 640, 480, 960, 720 },
        { 160, 120 } },
    { "factor_4_shows_80_by_60", 800, 600, 13, 4, { 760, 570, 840, 630 }, { 640, 480, 960, 720 },
        { 160, 120 } },
    { "at_5_5_area_from_0_0_layer_from_minus_1", 5, 5, 13, 2, { 0, 0, 160, 120 }, { -1, -1, 319, 239 },
        { 6, 6 } },
    { "at_bottom_right_layer_one_pixel_past_the_edge", 1598, 1198, 13, 2, { 1440, 1080, 1600, 1200 },
        { 1281, 961, 1601, 1201 }, { 317, 237 } },
    { "width_3_odd_sizes_at_800_600", 800, 600, 3, 2, { 782, 586, 819, 614 }, { 763, 572, 837, 628 },
        { 37, 28 } },
};

class LupenGeometrieTest : public testing::TestWithParam<MagnifierCase> { };

TEST_P(LupenGeometrieTest, AreaLayerAndCross)
{
    const MagnifierCase& c = GetParam();
    const MagnifierRects r = magnifierGeometry(c.aktX, c.aktY, c.strichdicke, c.faktor, 1600, 1200);
    EXPECT_EQ(r.pictureArea, c.area);
    // The layer edges are floats while the table holds whole numbers, hence the casts.
    EXPECT_EQ(r.left, float(c.layer.Left));
    EXPECT_EQ(r.top, float(c.layer.Top));
    EXPECT_EQ(r.right, float(c.layer.Right));
    EXPECT_EQ(r.bottom, float(c.layer.Bottom));
    EXPECT_EQ((gdi::Point { r.crossX, r.crossY }), c.cross);
}

INSTANTIATE_TEST_SUITE_P(Cases, LupenGeometrieTest, testing::ValuesIn(magnifierCases), RowName());

} // namespace

/*
 * Pins the numbers that drawing relies on: the sizes derived from the stroke width, the colour
 * table, the colour codes and the tool codes. Expected values are written out instead of being
 * computed again, so a changed factor or rounding shows up. The four stroke widths run through the
 * SizeTable fixture, one row at a time, and the other tests cover the limits, width 0 and codes
 * without an entry.
 */
#include "drawing/DrawingTables.h"

#include <gtest/gtest.h>

namespace {

// The sizes that follow from the four stroke widths.
struct SizeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from row to row.
    const char* name;
    int widthCode;
    int strichdicke;
    int radius;
    int hx;
    // Three quarters of hx, rounded: 97 gives 72.75 and so 73, while 14 gives 10.5, a tie that
    // goes to the even 10.
    int hy;
    int boxWidth;
    int boxHeight;
    int checkMarkUnit;
    int crossHalfSize;
    int arrowLeg;
    int stampFont;
    int textFont;
};

const SizeCase sizeCases[] = {
    // 3: hy = nearest(10.5) = 10, arrow 5*s = 10.4999995 gives 10.
    { "width_3_half_height_10_5_rounds_to_10", 1, 3, 1, 14, 10, 29, 21, 1, 2, 10, 17, 9 },
    // 7: hy = 24 exactly, arrow 5*s = 24.5000005 gives 25, text 13 + 3.
    { "width_7_arrow_leg_just_above_the_half", 2, 7, 3, 32, 24, 65, 49, 2, 5, 25, 39, 16 },
    // 13: the reference width; hy = 45 exactly, arrow 5*s = 45.5000019 gives 46.
    { "width_13_reference", 3, 13, 6, 60, 45, 121, 91, 4, 10, 46, 72, 24 },
    // 21: hy = nearest(72.75), arrow 5*s = 73.4999990 gives 73.
    { "width_21_arrow_leg_just_below_the_half", 4, 21, 10, 97, 73, 195, 147, 6, 16, 73, 116, 39 },
};

// Each TEST_P below runs once for every row of sizeCases, so a new width needs only a new row with
// all its sizes.
class SizeTable : public testing::TestWithParam<SizeCase> { };

TEST_P(SizeTable, WidthCodeGivesStrokeWidth)
{
    EXPECT_EQ(Strichdicken[GetParam().widthCode], GetParam().strichdicke);
}

TEST_P(SizeTable, PointerCircleRadius)
{
    EXPECT_EQ(penCircleRadius(GetParam().strichdicke), GetParam().radius);
}

TEST_P(SizeTable, EraserBox)
{
    const SizeCase& c = GetParam();
    const EraserHalfSize half = eraserHalfSize(c.strichdicke);
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(half, (EraserHalfSize { c.hx, c.hy }));
    // The half sizes reach out to both sides of a centre pixel, hence the added 1: hx 14 gives a
    // box 29 wide.
    EXPECT_EQ(2 * half.hx + 1, c.boxWidth);
    EXPECT_EQ(2 * half.hy + 1, c.boxHeight);
}

TEST_P(SizeTable, CheckMarkUnit)
{
    EXPECT_EQ(checkMarkUnit(GetParam().strichdicke), GetParam().checkMarkUnit);
}

TEST_P(SizeTable, CrossHalfSize)
{
    EXPECT_EQ(crossHalfSize(GetParam().strichdicke), GetParam().crossHalfSize);
}

TEST_P(SizeTable, ArrowLegLength)
{
    // The factor is very close to 3.5 but not equal to it in effect. An exact 3.5 would make 24.5
    // of width 7 and 73.5 of width 21, and rounding these ties to even would give 24 and 74
    // instead of 25 and 73. Simplifying the arithmetic can therefore change the arrows.
    EXPECT_EQ(arrowLegLength(GetParam().strichdicke), GetParam().arrowLeg);
}

TEST_P(SizeTable, StampFontSize)
{
    EXPECT_EQ(stampFontSize(GetParam().strichdicke), GetParam().stampFont);
}

TEST_P(SizeTable, TextFontSize)
{
    EXPECT_EQ(textFontSize(GetParam().strichdicke), GetParam().textFont);
}

INSTANTIATE_TEST_SUITE_P(FourWidths, SizeTable, testing::ValuesIn(sizeCases),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(SizeFormulas, TextFontExtraOnlyBelowTen)
{
    struct Case {
        const char* name;
        int strichdicke;
        int expected;
    };
    // The two widths on either side of the limit. The extra 3 makes the text at width 9 larger
    // than at width 10: 17 + 3 = 20 against 18.
    const Case cases[] = {
        { "9: nearest(16.6) + 3", 9, 20 },
        { "10: nearest(18.46), no extra", 10, 18 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textFontSize(c.strichdicke), c.expected);
    }
}

TEST(SizeFormulas, NoWidthYetGivesZeroSizes)
{
    // Before a width command has run the width is 0.
    EXPECT_EQ(penCircleRadius(0), 0);
    EXPECT_EQ(eraserHalfSize(0), (EraserHalfSize { 0, 0 }));
    EXPECT_EQ(checkMarkUnit(0), 0);
    EXPECT_EQ(crossHalfSize(0), 0);
    EXPECT_EQ(arrowLegLength(0), 0);
    EXPECT_EQ(stampFontSize(0), 0);
    // Not zero like the others, because the extra 3 for widths below ten is added to a size of 0.
    EXPECT_EQ(textFontSize(0), 3);
}

TEST(Farbtabelle, Colours)
{
    struct Case {
        const char* name;
        int index;
        gdi::Color colour;
    };
    const Case cases[] = {
        { "red", 1, gdi::rgb(255, 0, 0) },
        { "yellow", 2, gdi::rgb(255, 255, 0) },
        { "green", 3, gdi::rgb(0, 255, 0) },
        { "blue", 4, gdi::rgb(0, 0, 255) },
        { "white", 5, gdi::rgb(255, 255, 255) },
        { "black", 6, gdi::rgb(0, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Farbtabelle[c.index], c.colour);
    }
}

TEST(colourCodes, ColourAndPenMode)
{
    struct Case {
        const char* name;
        std::int32_t code;
        gdi::Color colour;
        gdi::RasterOp penMode;
    };
    // Codes 1 to 4 are transparent and 11 to 16 opaque, with the same colours at code and code +
    // 10. R2_MASKPEN combines pen and background with a bitwise AND, so yellow over white gives
    // yellow and black stays black. The colours are written with blue in the high byte: 0x0000FF
    // is red and 0xFF0000 is blue.
    const Case cases[] = {
        { "1 transparent red", 1, 0x0000FF, gdi::R2_MASKPEN },
        { "2 transparent yellow", 2, 0x00FFFF, gdi::R2_MASKPEN },
        { "3 transparent green", 3, 0x00FF00, gdi::R2_MASKPEN },
        { "4 transparent blue", 4, 0xFF0000, gdi::R2_MASKPEN },
        { "11 opaque red", 11, 0x0000FF, gdi::R2_COPYPEN },
        { "12 opaque yellow", 12, 0x00FFFF, gdi::R2_COPYPEN },
        { "13 opaque green", 13, 0x00FF00, gdi::R2_COPYPEN },
        { "14 opaque blue", 14, 0xFF0000, gdi::R2_COPYPEN },
        { "15 opaque white", 15, 0xFFFFFF, gdi::R2_COPYPEN },
        { "16 opaque black", 16, 0x000000, gdi::R2_COPYPEN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColourCode* entry = findColourCode(c.code);
        // Fatal, since the lines after it read through the pointer.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->code, c.code);
        EXPECT_EQ(Farbtabelle[entry->colourIndex], c.colour);
        EXPECT_EQ(entry->penMode, c.penMode);
    }
}

TEST(colourCodes, CodesWithoutAnEntry)
{
    struct Case {
        const char* name;
        std::int32_t code;
    };
    // A code outside both groups gives a null pointer, so a caller has to test the result before
    // using it. Code 0 belongs here too, as a picked colour has no fixed entry.
    const Case cases[] = {
        { "0, a picked colour", 0 },
        { "5, between the groups", 5 },
        { "10, just below", 10 },
        { "17, just above", 17 },
        { "negative", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findColourCode(c.code), nullptr);
    }
}

TEST(ToolCodes, NumberedOneToFifteen)
{
    // The position gives the expected number: Pen stands at 0 and must be 1, ZoomView at 14 and
    // must be 15. A tool inserted in the middle would shift the codes after it and fail here.
    const std::int32_t inOrder[] = {
        Tool::Pen,
        Tool::Eraser,
        Tool::Line,
        Tool::Rectangle,
        Tool::Arrow,
        Tool::Text,
        Tool::CheckMark,
        Tool::Cross,
        Tool::DoubleArrow,
        Tool::Ellipse,
        Tool::FilledRectangle,
        Tool::FilledEllipse,
        Tool::Area,
        Tool::Magnifier,
        Tool::ZoomView,
    };
    for (std::int32_t i = 0; i < 15; ++i)
        EXPECT_EQ(inOrder[i], i + 1) << "position " << i;
}

} // namespace

/*
 * Checks the geometry behind drawn shapes: ordering two corners into a rectangle, snapping a line
 * or a square to its constraint, and finding the direction and leg ends of an arrow. Tables of
 * worked rows pin exact results, above all at rounding and angle limits, and loops over small
 * grids check properties that hold for any input. The arrowhead property test measures against
 * arrowDirection, so a fault there can show up in both groups; look at the direction tests first.
 * Coordinates are whole pixels with y growing downwards.
 */
#include "drawing/DrawingTables.h"
#include "surface/ShapeGeometry.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>

namespace gdi {
// Readable failure messages for the geometry types. Static, so that another
// test file may print them its own way.
static void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
// Stands in gdi so that GoogleTest finds it by the argument's type. The order matches the braces
// in the tables: left, top, right, bottom.
static void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace gdi

namespace {

constexpr double pi = std::numbers::pi;

// Names the rows of the parameterised tests.
struct RowName {
    // A template, so that one functor serves each table whose rows have a name member. GoogleTest
    // uses the name as part of the test's name: it must be unique within its table and consist of
    // letters, digits and underscores.
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// RechteckNormieren

struct RectCase {
    const char* name;
    int x1, y1, x2, y2;
    // Right and Bottom are exclusive, one past the larger coordinate.
    gdi::Rect expected;
};

// In the first row x runs from 10 to 50, so Left is 10 and Right is 50 + 1 = 51. The same rule
// turns two equal points into one pixel instead of an empty rectangle.
const RectCase rectCases[] = {
    { "both_swapped", 50, 60, 10, 20, { 10, 20, 51, 61 } },
    { "already_ordered", 10, 20, 50, 60, { 10, 20, 51, 61 } },
    { "only_x_swapped", 50, 20, 10, 60, { 10, 20, 51, 61 } },
    { "only_y_swapped", 10, 60, 50, 20, { 10, 20, 51, 61 } },
    { "equal_points_give_one_pixel", 7, 9, 7, 9, { 7, 9, 8, 10 } },
    { "equal_x_gives_one_column", 5, 30, 5, 10, { 5, 10, 6, 31 } },
    { "equal_y_gives_one_row", 30, 5, 10, 5, { 10, 5, 31, 6 } },
    { "origin_pixel", 0, 0, 0, 0, { 0, 0, 1, 1 } },
};

class RechteckNormierenTest : public testing::TestWithParam<RectCase> { };

TEST_P(RechteckNormierenTest, OrdersCornersWithExclusiveRightAndBottom)
{
    const RectCase& c = GetParam();
    EXPECT_EQ(RechteckNormieren(c.x1, c.y1, c.x2, c.y2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RechteckNormierenTest, testing::ValuesIn(rectCases), RowName());

TEST(RechteckNormieren, BothPointsLieInsideAndNothingMore)
{
    // Tries all 7^4 = 2401 pairs of corners, with negative coordinates, both orders and equal
    // values among them.
    for (int x1 = -3; x1 <= 3; ++x1)
        for (int y1 = -3; y1 <= 3; ++y1)
            for (int x2 = -3; x2 <= 3; ++x2)
                for (int y2 = -3; y2 <= 3; ++y2) {
                    const gdi::Rect r = RechteckNormieren(x1, y1, x2, y2);
                    // The exact size and the containment check below work together: a rectangle
                    // that holds both points and is just |x2 - x1| + 1 wide and |y2 - y1| + 1 high
                    // can lie in one place only. For x1 = -3 and x2 = 3 the width is 7.
                    EXPECT_EQ(r.width(), std::abs(x2 - x1) + 1);
                    EXPECT_EQ(r.height(), std::abs(y2 - y1) + 1);
                    for (const gdi::Point p : { gdi::Point { x1, y1 }, gdi::Point { x2, y2 } }) {
                        EXPECT_TRUE(r.Left <= p.x && p.x < r.Right && r.Top <= p.y && p.y < r.Bottom)
                            << "(" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ")";
                    }
                }
}

// Shift constraints, anchored at (100, 100) unless the row says otherwise.

struct ConstraintCase {
    // Shared by the line and the square tables. The points are absolute, so subtract the anchor to
    // get the offset that decides the case.
    const char* name;
    gdi::Point akt;
    gdi::Point expected;
};

constexpr gdi::Point anchor { 100, 100 };

const ConstraintCase lineCases[] = {
    { "deg_16_7_snaps_horizontal", { 200, 130 }, { 200, 100 } },
    { "deg_31_snaps_diagonal_d_80", { 200, 160 }, { 180, 180 } },
    { "deg_27_9_diagonal_53_5_rounds_to_54", { 170, 137 }, { 154, 154 } },
    { "deg_27_6_diagonal_52_5_rounds_to_even_52", { 169, 136 }, { 152, 152 } },
    { "deg_26_6_snaps_horizontal", { 170, 135 }, { 170, 100 } },
    { "straight_above_stays_vertical", { 100, 50 }, { 100, 50 } },
    { "straight_below_dx_0_is_vertical", { 100, 180 }, { 100, 180 } },
    { "straight_left_stays_horizontal", { 40, 100 }, { 40, 100 } },
    { "pointer_on_anchor_stays", { 100, 100 }, { 100, 100 } },
    { "exact_diagonal_up_left_stays", { 50, 50 }, { 50, 50 } },
    { "deg_33_7_diagonal_d_50", { 160, 140 }, { 150, 150 } },
    // tan(27 deg) = 0.50953: the band of the diagonal starts between these two.
    { "deg_26_98_just_outside_band_horizontal", { 1100, 609 }, { 1100, 100 } },
    { "deg_27_02_just_inside_band_diagonal", { 1100, 610 }, { 855, 855 } },
    // tan(63 deg) = 1.96261: the band ends between these two.
    { "deg_62_99_just_inside_band_diagonal", { 1100, 2062 }, { 1581, 1581 } },
    { "deg_63_01_just_outside_band_vertical", { 1100, 2063 }, { 100, 2063 } },
    { "up_right_quadrant_diagonal", { 170, 63 }, { 154, 46 } },
    { "up_left_quadrant_diagonal", { 30, 63 }, { 46, 46 } },
    { "down_left_quadrant_diagonal", { 30, 137 }, { 46, 154 } },
    { "left_and_slightly_down_horizontal", { 0, 120 }, { 0, 100 } },
    { "down_and_slightly_left_vertical", { 90, 200 }, { 100, 200 } },
    { "up_and_slightly_right_vertical", { 110, 0 }, { 100, 0 } },
};

class LineConstraintTest : public testing::TestWithParam<ConstraintCase> { };

TEST_P(LineConstraintTest, SnapsToHorizontalVerticalOrDiagonal)
{
    EXPECT_EQ(constrainLine(anchor, GetParam().akt), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineConstraintTest, testing::ValuesIn(lineCases), RowName());

TEST(LineConstraint, WorksAtAnyAnchor)
{
    // The same 27.9 degree case as above, moved to the origin of the screen.
    EXPECT_EQ(constrainLine({ 0, 0 }, { 70, 37 }), (gdi::Point { 54, 54 }));
}

// Here the shorter of |dx| and |dy| sets both sides, not the mean as for lines. The pointer (40,
// 130) is off by -60 and 30, so the side is 30 and the corner lands on (70, 130). When one offset
// is 0 the side is 0 too, and the corner falls back onto the anchor.
const ConstraintCase squareCases[] = {
    { "down_left_shorter_dy_wins", { 40, 130 }, { 70, 130 } },
    { "straight_below_collapses_to_anchor", { 100, 150 }, { 100, 100 } },
    { "straight_right_collapses_to_anchor", { 170, 100 }, { 100, 100 } },
    { "pointer_on_anchor_stays", { 100, 100 }, { 100, 100 } },
    { "up_right_shorter_dx_wins", { 130, 40 }, { 130, 70 } },
    { "down_right_shorter_dy_wins", { 200, 160 }, { 160, 160 } },
    { "up_left_shorter_dx_wins", { 20, 10 }, { 20, 20 } },
    { "already_square_stays", { 50, 50 }, { 50, 50 } },
};

class SquareConstraintTest : public testing::TestWithParam<ConstraintCase> { };

TEST_P(SquareConstraintTest, CornerMovesOntoTheDiagonal)
{
    EXPECT_EQ(constrainSquare(anchor, GetParam().akt), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SquareConstraintTest, testing::ValuesIn(squareCases), RowName());

// Arrow direction

struct DirectionCase {
    const char* name;
    gdi::Point tail;
    gdi::Point tip;
    // In radians from 0 up to but not including 2 pi. With y pointing down, growing angles turn
    // clockwise on the screen.
    double expected;
};

// The names tell what has to be added to the arctangent of dy/dx, which covers only half a turn.
// Down left has the slope 10/-10, whose arctangent is -pi/4; adding pi gives 3 pi/4. Coinciding
// points have no direction of their own and count as pointing up.
const DirectionCase directionCases[] = {
    { "right_is_0", { 10, 10 }, { 20, 10 }, 0 },
    { "down_right_is_quarter_pi", { 10, 10 }, { 20, 20 }, pi / 4 },
    { "down_is_half_pi", { 10, 10 }, { 10, 20 }, pi / 2 },
    { "down_left_adds_pi", { 10, 10 }, { 0, 20 }, 3 * pi / 4 },
    { "left_is_pi", { 10, 10 }, { 0, 10 }, pi },
    { "up_left_adds_pi", { 10, 10 }, { 0, 0 }, 5 * pi / 4 },
    { "up_is_three_halves_pi", { 10, 10 }, { 10, 0 }, 3 * pi / 2 },
    { "up_right_adds_two_pi", { 10, 10 }, { 20, 0 }, 7 * pi / 4 },
    { "coinciding_points_point_up", { 10, 10 }, { 10, 10 }, 3 * pi / 2 },
};

class ArrowDirectionTest : public testing::TestWithParam<DirectionCase> { };

TEST_P(ArrowDirectionTest, AngleWithYPointingDown)
{
    const DirectionCase& c = GetParam();
    EXPECT_DOUBLE_EQ(arrowDirection(c.tail, c.tip), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowDirectionTest, testing::ValuesIn(directionCases), RowName());

TEST(ArrowDirectionProperty, StaysInZeroToTwoPiAndMatchesTheTip)
{
    const gdi::Point tail { 0, 0 };
    for (int x = -20; x <= 20; ++x)
        for (int y = -20; y <= 20; ++y) {
            // With a length of 0 the two tip checks below would hold for whatever angle came back.
            // The last row of directionCases pins this case instead.
            if (x == 0 && y == 0)
                continue;
            const double theta = arrowDirection(tail, { x, y });
            EXPECT_GE(theta, 0.0) << x << ", " << y;
            EXPECT_LT(theta, 2 * pi) << x << ", " << y;
            // Going this far along theta must lead back to the tip. That fixes the angle except
            // for full turns, and the range checks above rule those out.
            const double length = std::hypot(x, y);
            EXPECT_NEAR(std::cos(theta) * length, x, 1e-9) << x << ", " << y;
            EXPECT_NEAR(std::sin(theta) * length, y, 1e-9) << x << ", " << y;
        }
}

// Arrowheads

struct HeadCase {
    const char* name;
    int strichdicke;
    gdi::Point tail;
    gdi::Point tip;
    // The order of the legs counts: the first lies at theta minus 20 degrees seen back from the
    // tip, the second at theta plus 20.
    ArrowHead expected;
};

// The first row traced: the leg length is 46 and theta is 0. 46*cos(20 degrees) = 43.2 rounds to
// 43, so both legs end at x = 200 - 43 = 157. 46*sin(20 degrees) = 15.7 rounds to 16, which gives
// y = 116 and 84. The offset is rounded before it is taken from the tip.
const HeadCase headCases[] = {
    { "width_13_right", 13, { 100, 100 }, { 200, 100 }, { { 157, 116 }, { 157, 84 } } },
    { "width_13_down", 13, { 100, 100 }, { 100, 200 }, { { 84, 157 }, { 116, 157 } } },
    { "width_13_left", 13, { 200, 100 }, { 100, 100 }, { { 143, 84 }, { 143, 116 } } },
    { "width_13_length_0_points_up", 13, { 100, 100 }, { 100, 100 }, { { 116, 143 }, { 84, 143 } } },
    { "width_21_up", 21, { 100, 100 }, { 100, 0 }, { { 125, 69 }, { 75, 69 } } },
    { "width_13_up_right", 13, { 100, 100 }, { 200, 0 }, { { 181, 42 }, { 158, 19 } } },
    // The leg length of each width (10, 25, 46, 73) on an arrow pointing right.
    { "width_3_leg_10", 3, { 100, 100 }, { 200, 100 }, { { 191, 103 }, { 191, 97 } } },
    { "width_7_leg_25", 7, { 100, 100 }, { 200, 100 }, { { 177, 109 }, { 177, 91 } } },
    { "width_21_leg_73", 21, { 100, 100 }, { 200, 100 }, { { 131, 125 }, { 131, 75 } } },
    // Leg ends a hair from a half, where the precision of the arithmetic
    // decides. 25*sin(theta - 0.34906584f) = 4.50000006 rounds to 5; with the
    // exact pi/9 it would be 4.49999981 and round to 4.
    { "width_7_single_precision_angle_rounds_up", 7, { 100, 100 }, { 257, 192 },
        { { 232, 187 }, { 241, 173 } } },
    // 73*cos(...) = 68.5000011 rounds to 69; in single precision it comes out
    // below the half and rounds to 68.
    { "width_21_double_cosine_rounds_up", 21, { 100, 100 }, { 288, 259 }, { { 219, 234 }, { 252, 196 } } },
    // 46*cos(...) = -38.5000065 rounds to -39 (single precision: -38).
    { "width_13_up_left_just_beyond_negative_half", 13, { 258, 137 }, { 100, 100 },
        { { 146, 95 }, { 139, 125 } } },
};

class ArrowHeadTest : public testing::TestWithParam<HeadCase> { };

TEST_P(ArrowHeadTest, LegEnds)
{
    const HeadCase& c = GetParam();
    const ArrowHead head = arrowHead(c.tail, c.tip, c.strichdicke);
    // Compared one by one, so that a failure names the leg and swapped legs do not pass.
    EXPECT_EQ(head.firstLeg, c.expected.firstLeg);
    EXPECT_EQ(head.secondLeg, c.expected.secondLeg);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowHeadTest, testing::ValuesIn(headCases), RowName());

TEST(ArrowHeadProperty, LegsHaveTheLegLengthAndPointBack)
{
    const gdi::Point tail { 0, 0 };
    // Starts at 1, so entry 0 of Strichdicken is left out.
    for (int code = 1; code <= 4; ++code) {
        const int width = Strichdicken[code];
        const double length = arrowLegLength(width);
        // The steps of 3 also reach (0, 0), where the tip is on the tail. The head then points up,
        // and both checks must still hold.
        for (int x = -30; x <= 30; x += 3)
            for (int y = -30; y <= 30; y += 3) {
                const gdi::Point tip { x, y };
                const ArrowHead head = arrowHead(tail, tip, width);
                for (const gdi::Point leg : { head.firstLeg, head.secondLeg }) {
                    const double lx = leg.x - tip.x;
                    const double ly = leg.y - tip.y;
                    // Rounding each coordinate moves the end by at most half a pixel each way.
                    EXPECT_NEAR(std::hypot(lx, ly), length, std::sqrt(0.5))
                        << "width " << width << " tip " << x << ", " << y;
                    // 20 degrees off the reversed shaft: cos 20 = 0.94, with room for the rounding.
                    const double theta = arrowDirection(tail, tip);
                    // The cosine of the angle between the leg and the shaft seen from the tip: 1
                    // is straight back, and a leg pointing forwards comes out negative. For width
                    // 13 pointing right the leg is (-43, 16), which gives 43 / 45.88 = 0.937.
                    const double along = -(lx * std::cos(theta) + ly * std::sin(theta)) / std::hypot(lx, ly);
                    EXPECT_GT(along, 0.9) << "width " << width << " tip " << x << ", " << y;
                }
            }
    }
}

} // namespace

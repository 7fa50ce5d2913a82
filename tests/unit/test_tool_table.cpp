/*
 * Checks the tool table through toolProperties, which gives a row for the codes 1 to 15 and a null
 * pointer for the codes tried outside them. One test compares the rows with a list written out
 * here; the others derive what they expect from the tool code or from a related row.
 */
#include "drawing/DrawingTables.h"
#include "drawing/ToolTable.h"

#include <gtest/gtest.h>

namespace {

// The pointer feedback each tool shows, as the tool code table gives it.
struct FeedbackCase {
    std::int32_t tool;
    unsigned feedback;
};

// One entry for each of the fifteen codes. The feedback bits are compared as a whole, so a surplus
// bit fails just as a missing one does.
const FeedbackCase feedbackCases[] = {
    { Tool::Pen, PenCircle },
    { Tool::Eraser, EraserBox },
    { Tool::Line, PenCircle | RubberBand },
    { Tool::Rectangle, PenCircle | RubberBand },
    { Tool::Arrow, PenCircle | RubberBand },
    { Tool::Text, TextBar },
    { Tool::CheckMark, CheckMarkOutline },
    { Tool::Cross, CrossOutline },
    { Tool::DoubleArrow, PenCircle | RubberBand },
    { Tool::Ellipse, PenCircle | RubberBand },
    { Tool::FilledRectangle, RubberBand },
    { Tool::FilledEllipse, RubberBand },
    { Tool::Area, Crosshair | RubberBand },
    { Tool::Magnifier, 0 },
    { Tool::ZoomView, 0 },
};

TEST(ToolTable, EachToolShowsItsOwnFeedback)
{
    for (const FeedbackCase& c : feedbackCases) {
        const ToolProperties* tool = toolProperties(c.tool);
        ASSERT_NE(tool, nullptr) << c.tool;
        EXPECT_EQ(tool->code, c.tool);
        EXPECT_EQ(tool->feedback, c.feedback) << "tool " << c.tool;
    }
}

TEST(ToolTable, CodesOutsideOneToFifteenHaveNoRow)
{
    // 0 and 16 lie directly beside the valid range.
    for (std::int32_t code : { -1, 0, 16, 99 })
        EXPECT_EQ(toolProperties(code), nullptr) << code;
}

TEST(ToolTable, OnlyLinesAndArrowsSnapTo45DegreesAndOnlyTheFilledShapesFill)
{
    // Counts through the codes by number, so each one from Pen to ZoomView needs a row before the
    // pointer is followed.
    for (std::int32_t code = Tool::Pen; code <= Tool::ZoomView; ++code) {
        const ToolProperties& tool = *toolProperties(code);
        const bool lineLike = code == Tool::Line || code == Tool::Arrow || code == Tool::DoubleArrow;
        const bool filled = code == Tool::FilledRectangle || code == Tool::FilledEllipse;
        EXPECT_EQ(tool.lineLike, lineLike) << code;
        EXPECT_EQ(tool.filled, filled) << code;
        EXPECT_EQ(tool.kind == ToolKind::Shape,
            lineLike || filled || code == Tool::Rectangle || code == Tool::Ellipse)
            << code;
        // Area is not a Shape, yet it has an outline too.
        EXPECT_EQ(
            tool.outline != ShapeOutline::None, tool.kind == ToolKind::Shape || tool.kind == ToolKind::Area)
            << code;
    }
}

TEST(ToolTable, AFilledShapeCommitsTheOutlineOfItsOpenTwin)
{
    EXPECT_EQ(toolProperties(Tool::FilledRectangle)->outline, toolProperties(Tool::Rectangle)->outline);
    EXPECT_EQ(toolProperties(Tool::FilledEllipse)->outline, toolProperties(Tool::Ellipse)->outline);
}

} // namespace

/*
 * Looks up the fixed properties of a tool by its code. The codes run from 1 without gaps, so the
 * lookup is a plain array index, and a compile-time check ties the order of the rows to the codes.
 */
#include "drawing/ToolTable.h"

#include "drawing/DrawingTables.h"

#include <array>

namespace {

using K = ToolKind;
using O = ShapeOutline;

// By tool code; filled shapes show their outline while dragged, not the pen circle.
constexpr std::array<ToolProperties, 15> tools { {
    { Tool::Pen, K::Pen, O::None, false, false, PenCircle },
    { Tool::Eraser, K::Eraser, O::None, false, false, EraserBox },
    { Tool::Line, K::Shape, O::Line, false, true, PenCircle | RubberBand },
    { Tool::Rectangle, K::Shape, O::Rectangle, false, false, PenCircle | RubberBand },
    { Tool::Arrow, K::Shape, O::Arrow, false, true, PenCircle | RubberBand },
    { Tool::Text, K::Text, O::None, false, false, TextBar },
    { Tool::CheckMark, K::Stamp, O::None, false, false, CheckMarkOutline },
    { Tool::Cross, K::Stamp, O::None, false, false, CrossOutline },
    { Tool::DoubleArrow, K::Shape, O::DoubleArrow, false, true, PenCircle | RubberBand },
    { Tool::Ellipse, K::Shape, O::Ellipse, false, false, PenCircle | RubberBand },
    { Tool::FilledRectangle, K::Shape, O::Rectangle, true, false, RubberBand },
    { Tool::FilledEllipse, K::Shape, O::Ellipse, true, false, RubberBand },
    { Tool::Area, K::Area, O::AreaBand, false, false, Crosshair | RubberBand },
    { Tool::Magnifier, K::Magnifier, O::None, false, false, 0 },
    { Tool::ZoomView, K::ZoomView, O::None, false, false, 0 },
} };

constexpr bool indexedByCode()
{
    for (std::size_t i = 0; i < tools.size(); ++i) {
        // Row 0 must hold code 1 and row 14 code 15. A row left out of the list is zero-filled,
        // and its code 0 fails here too.
        if (tools[i].code != std::int32_t(i + 1))
            return false;
    }
    return true;
}
static_assert(indexedByCode(), "the rows follow the tool codes");

} // namespace

const ToolProperties* toolProperties(std::int32_t toolCode)
{
    // Rejects 0 and negative codes before the subtraction below could turn them into a huge index.
    // A tool added after ZoomView needs this upper bound moved as well.
    if (toolCode < Tool::Pen || toolCode > Tool::ZoomView)
        return nullptr;
    return &tools[std::size_t(toolCode - 1)];
}

#pragma once

#include <cstdint>

// What each tool code is: the kind of step the dispatcher runs for it, the
// shape it commits, and the inverted feedback it shows on the picture.

enum class ToolKind {
    Pen,
    Eraser,
    Shape, // dragged from an anchor and committed when the button comes up
    Stamp,
    Text,
    Area, // dragged like a shape, but selects instead of drawing
    Magnifier,
    ZoomView,
};

// The outline a shape tool commits, and the area's rubber band.
enum class ShapeOutline { None, Line, Arrow, DoubleArrow, Rectangle, Ellipse, AreaBand };

// The parts of a tool's pointer feedback; a tool shows any combination.
enum FeedbackPart : unsigned {
    PenCircle = 1u << 0,
    EraserBox = 1u << 1,
    RubberBand = 1u << 2,
    Crosshair = 1u << 3,
    TextBar = 1u << 4,
    CheckMarkOutline = 1u << 5,
    CrossOutline = 1u << 6,
};

struct ToolProperties {
    std::int32_t code;
    ToolKind kind;
    ShapeOutline outline;
    bool filled; // drawn with the fill set-up instead of the pen
    bool lineLike; // Shift snaps it to 45 degrees instead of to a square
    unsigned feedback;
};

// The row of a tool code, or nullptr for a code outside 1 to 15: such a tool
// does nothing on the picture.
const ToolProperties* toolProperties(std::int32_t toolCode);

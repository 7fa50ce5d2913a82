#pragma once

#include "gdi/Bitmap.h"

// The geometry of the shape tools: plain numbers in, plain numbers out, so
// that the rules can be checked without a surface. The surface and the area
// selection call these and draw the result.

// The rectangle spanned by the points (x1, y1) and (x2, y2), whatever their
// order. Right and Bottom are exclusive, so both points lie inside it; two
// equal points give a rectangle of one pixel.
gdi::Rect RechteckNormieren(int x1, int y1, int x2, int y2);

// The Shift constraint of lines, arrows and double arrows: the pointer point
// pointer moved so that the line from start to it runs horizontally, vertically
// or exactly diagonally, in the quadrant of the pointer. Directions within 18
// degrees of a diagonal snap to it.
gdi::Point constrainLine(gdi::Point start, gdi::Point pointer);

// The Shift constraint of rectangles, ellipses and the area selection: the
// pointer point pointer moved onto the diagonal through start, so that the shape
// becomes a square or a circle with its corner in the quadrant of the
// pointer. The shorter side wins.
gdi::Point constrainSquare(gdi::Point start, gdi::Point pointer);

// Direction of the arrow from tail to tip in radians, y pointing down,
// 0 <= result < 2*pi. A vertical arrow, and one whose points coincide, gets
// pi/2 when it points down and 3*pi/2 otherwise.
double arrowDirection(gdi::Point tail, gdi::Point tip);

// End points of the two legs of an arrowhead; each leg is a line from the tip
// to one of them, firstLeg drawn first. On an arrow pointing right firstLeg
// is the lower leg.
struct ArrowHead {
    gdi::Point firstLeg;
    gdi::Point secondLeg;
    bool operator==(const ArrowHead&) const = default;
};

// The head of an arrow from tail to tip drawn with a pen of width
// pixels: two legs of arrowLegLength(width), 20 degrees either side of
// the reversed shaft. A double arrow is the head of (tail, tip) plus the head
// of (tip, tail).
ArrowHead arrowHead(gdi::Point tail, gdi::Point tip, int width);

#pragma once

#include "gdi/Bitmap.h"
#include "gdi/Coverage.h"

#include <cstdint>
#include <span>

// The geometry of the drawing calls: which pixels a line, a wide pen, an
// outline or a fill covers. Pure integer work on coordinates; no pixels, no Qt.
// The pixel choices follow the Windows drawing rules as seen in reference renderings.
namespace gdi::detail {

// Pens wider than this are drawn this wide, which keeps the dot tables small.
constexpr int kMaxPenWidth = 4096;

// One-pixel line from `from` to `to`, leaving out `to`. Where the ideal line
// passes exactly half-way between two pixels, the one with the smaller minor
// coordinate is taken. Clipping never changes which pixels the line picks.
void addThinLine(Coverage& coverage, Point from, Point to);

// A pen of the given width (> 1) put down at centre: a round dot shaped like
// a filled ellipse in a width x width box starting width / 2 left of and above centre.
void addDot(Coverage& coverage, Point centre, int width);

// The band a pen of the given width (> 1) sweeps from one point to the other,
// without the round ends.
void addBand(Coverage& coverage, Point from, Point to, int width);

// Lines through the points; closed adds the segment from the last point back
// to the first. One-pixel pens (width 0 or 1) leave out each segment's end
// point; wider pens are round at every end and joint.
void addPath(Coverage& coverage, std::span<const Point> points, int width, bool closed);

// Outline and interior of the ellipse in box, which is normalised and at least
// 3 x 3. The interior holds every pixel between the outline's ends on a row,
// the outline's own pixels included.
void addEllipseOutline(Coverage& coverage, const Rect& box, int width);
void addEllipseInterior(Coverage& coverage, const Rect& box);

// Nearest-neighbour stretch: the source position (from sourceStart, along
// sourceSize) of the pixel at offset in a destination of destinationSize pixels,
// taken where the destination pixel's centre falls. Both sizes are positive.
std::int64_t stretchSource(
    std::int64_t offset, std::int64_t destinationSize, std::int64_t sourceStart, std::int64_t sourceSize);

} // namespace gdi::detail

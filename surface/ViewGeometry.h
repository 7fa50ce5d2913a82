#pragma once

#include "drawing/DrawingState.h"
#include "gdi/Bitmap.h"

#include <QString>

// The number rules of the area selection, the zoom view and the magnifier:
// plain numbers in, numbers and captions out, so that they can be checked
// without a surface. The surface calls these and applies the results to its
// controls.

// Shifts the rectangle (left, top, right, bottom) into the bounds (minX, minY)
// to (maxX, maxY) without changing its size where it fits: first past the
// minimum edges, then back from the maximum edges. A rectangle larger than
// the bounds ends at the minimum edge and is cut at the maximum edge.
void RechteckEinpassen(int& left, int& top, int& right, int& bottom, int minX, int minY, int maxX, int maxY);
void RechteckEinpassen(
    float& left, float& top, float& right, float& bottom, float minX, float minY, float maxX, float maxY);

// True when left <= x <= right and top <= y <= bottom: all four edges count,
// unlike the half-open rectangles of the raster layer.
bool PunktImRechteck(int x, int y, int left, int top, int right, int bottom);

// The area between the anchor (startX, startY) and the pointer (pointerX, pointerY),
// both pixels inside it. None, (-1, -1, -1, -1), unless the anchor is set
// (both coordinates >= 0) and the two points differ, so a click removes the
// area.
gdi::Rect areaFromPoints(int startX, int startY, int pointerX, int pointerY);

// Caption of the committed area's info panel: a blank, the first corner, the
// last pixel inside, then width and height, e.g.
// " (100,200) - (299,349)  B:200 H:150". Callers pass a valid area.
QString areaInfoText(const gdi::Rect& area);

// The area tool's read-out: empty without a pointer point, the pointer point
// "(640,512)" without an anchor, and during a drag the two corners in
// ascending order with the size, as areaInfoText but without its leading
// blank.
QString coordinatesText(int pointerX, int pointerY, int startX, int startY);

// The read-out panel's left edge after the pointer (pointerX, pointerY) has moved:
// when the point lies on the panel, its far edges taken inclusively, a panel
// at left -1 jumps to the top-right corner (viewWidth - panelWidth + 1, its
// right border just beyond the view) and any other jumps back to -1;
// otherwise the left edge stays. The top edge never changes. An unset point
// (-1, -1) lies on a panel at (-1, -1); callers decide whether to dodge it.
int dodgePanel(
    int pointerX, int pointerY, int panelLeft, int panelTop, int panelWidth, int panelHeight, int viewWidth);

// Where the zoomed bitmap's top-left corner lies in the view, in view pixels.
struct ZoomOffsets {
    float horz;
    float vert;
};

// The offsets clamped so that the picture, enlarged by factor, covers the
// whole view: each lies in [view size - bitmap size * factor, 0], and when
// the bitmap is too small to cover the view the lower bound wins.
ZoomOffsets clampZoomOffsets(
    float offH, float offV, float factor, int viewWidth, int viewHeight, int bitmapWidth, int bitmapHeight);

// The offsets, before clamping, that keep the picture point under the view
// point (x, y) in place when the scale changes from oldFactor to
// newFactor. The picture point is held as a 32-bit float, as the zoom
// view's own offsets are.
ZoomOffsets zoomAboutPoint(float x, float y, float offH, float offV, float oldFactor, float newFactor);

// The offsets on entering the zoom view at factor with the picture point
// under (x, y) kept in place: (1 - factor) * x and (1 - factor) * y.
ZoomOffsets zoomEntryOffsets(float x, float y, float factor);

// The picture pixel under the view point (x, y), rounded towards minus
// infinity, so points left of or above the picture give negative pixels.
gdi::Point picturePointUnder(int x, int y, float offH, float offV, float factor);

// The zoom factor in per cent, e.g. "200%" or "1000%".
QString zoomPercentText(float factor);

// The colour 0x00BBGGRR as "#" and red, green, blue in two upper-case
// hexadecimal digits each: pure red is "#FF0000". The top byte is ignored.
QString colourText(gdi::Color colour);

struct MagnifierSize {
    int w;
    int h;
};

// The magnifier's size for a stroke width: 320 x 240 at width 13, scaled
// with the width, rounded half to even, height three quarters of the width.
MagnifierSize magnifierSize(int width);

// Where the magnifier draws: the picture area it enlarges (half-open), the
// layer's position in view pixels, and the centre of its cross in layer
// bitmap pixels.
struct MagnifierRects {
    gdi::Rect pictureArea;
    float left, top, right, bottom;
    int crossX, crossY;
};

// The magnifier around the pointer (pointerX, pointerY) at stroke width width
// and factor 2 or 4 over a view of viewWidth x viewHeight. Near the edges the
// picture area is the nearest one lying fully on the picture, and the layer
// stays on the view except for its outermost pixel row or column. Callers
// pass a set pointer point.
MagnifierRects magnifierGeometry(
    int pointerX, int pointerY, int width, int factor, int viewWidth, int viewHeight);

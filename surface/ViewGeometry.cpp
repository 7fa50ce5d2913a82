/*
 * Places the selected area, the zoomed picture and the magnifier within the view and words their
 * captions, keeping no state between calls. One template does the edge fitting for the whole-pixel
 * and the floating overloads; the magnifier uses both, the zoom clamp only the floating one. The
 * zoom functions share one mapping, view = offset + picture * factor. Offsets from zoomAboutPoint
 * and zoomEntryOffsets are raw and need clampZoomOffsets before the picture is sure to cover the
 * view.
 */
#include "surface/ViewGeometry.h"

#include "app/Allgemein.h"
#include "app/ProgramTexts.h"
#include "surface/ShapeGeometry.h"

#include <cmath>

namespace {

// One rule for both variants: the magnifier needs it on whole pixels, the
// zoom view on its floating offsets.
template <class T> void fitInto(T& left, T& top, T& right, T& bottom, T minX, T minY, T maxX, T maxY)
{
    if (left < minX) {
        // The far edge takes the overhang first, because the next line overwrites the value it is
        // computed from.
        right = right + (minX - left);
        left = minX;
    }
    if (top < minY) {
        bottom = bottom + (minY - top);
        top = minY;
    }
    if (right > maxX) {
        left = left - (right - maxX);
        right = maxX;
    }
    if (bottom > maxY) {
        top = top - (bottom - maxY);
        bottom = maxY;
    }
    // Only an oversized rectangle gets here with its near edge outside, and now it is cut, not
    // shifted. With bounds 0 to 100, -10..120 becomes 0..130, then -30..100, and finally 0..100.
    if (left < minX)
        left = minX;
    if (top < minY)
        top = minY;
}

// "(x1,y1) - (x2,y2)  B:w H:h" for the pixels x1..x2 and y1..y2.
QString cornersAndSize(int x1, int y1, int x2, int y2)
{
    // The multi-argument arg() takes strings only, and fills all six places in one pass.
    const auto number = [](int n) { return QString::number(n); };
    return translated(Texts::AreaReadOut)
        .arg(number(x1), number(y1), number(x2), number(y2), number(x2 - x1 + 1), number(y2 - y1 + 1));
}

} // namespace

void RechteckEinpassen(int& left, int& top, int& right, int& bottom, int minX, int minY, int maxX, int maxY)
{
    fitInto(left, top, right, bottom, minX, minY, maxX, maxY);
}

void RechteckEinpassen(
    float& left, float& top, float& right, float& bottom, float minX, float minY, float maxX, float maxY)
{
    fitInto(left, top, right, bottom, minX, minY, maxX, maxY);
}

bool PunktImRechteck(int x, int y, int left, int top, int right, int bottom)
{
    return left <= x && x <= right && top <= y && y <= bottom;
}

gdi::Rect areaFromPoints(int startX, int startY, int pointerX, int pointerY)
{
    // Zero is a valid coordinate. A difference in one direction is enough: (10,10) to (10,11)
    // gives an area one pixel wide and two high.
    const bool anchorSet = startX >= 0 && startY >= 0;
    const bool moved = pointerX != startX || pointerY != startY;
    if (anchorSet && moved)
        return RechteckNormieren(pointerX, pointerY, startX, startY);
    return { -1, -1, -1, -1 };
}

QString areaInfoText(const gdi::Rect& area)
{
    // An exclusive Right of 300 is shown as 299, and cornersAndSize adds the one back for the
    // width.
    return QLatin1Char(' ') + cornersAndSize(area.Left, area.Top, area.Right - 1, area.Bottom - 1);
}

QString coordinatesText(int pointerX, int pointerY, int startX, int startY)
{
    if (pointerX < 0 || pointerY < 0)
        return {};
    if (startX < 0 || startY < 0)
        return QStringLiteral("(%1,%2)").arg(pointerX).arg(pointerY);
    return cornersAndSize(MinWert(pointerX, startX), MinWert(pointerY, startY), MaxWert(pointerX, startX),
        MaxWert(pointerY, startY));
}

int dodgePanel(
    int pointerX, int pointerY, int panelLeft, int panelTop, int panelWidth, int panelHeight, int viewWidth)
{
    if (!PunktImRechteck(
            pointerX, pointerY, panelLeft, panelTop, panelLeft + panelWidth, panelTop + panelHeight))
        return panelLeft;
    return panelLeft == -1 ? viewWidth - panelWidth + 1 : -1;
}

ZoomOffsets clampZoomOffsets(
    float offH, float offV, float factor, int viewWidth, int viewHeight, int bitmapWidth, int bitmapHeight)
{
    // A view of 1000 and a bitmap of 1000 at factor 2 give -1000, so an offset of -1200 becomes
    // -1000 and one of 50 becomes 0.
    const float minH = float(viewWidth) - float(bitmapWidth) * factor;
    const float minV = float(viewHeight) - float(bitmapHeight) * factor;
    // A rectangle of size 0 at the offsets; its right edge meets the upper
    // bound 0 last, so a lower bound above 0 wins.
    float left = offH, top = offV, right = offH, bottom = offV;
    RechteckEinpassen(left, top, right, bottom, minH, minV, 0.0f, 0.0f);
    return { left, top };
}

ZoomOffsets zoomAboutPoint(float x, float y, float offH, float offV, float oldFactor, float newFactor)
{
    // The mapping solved for the picture point: x = 100, offset -100 and factor 2 give 100, and at
    // factor 4 the offset becomes -300.
    const float bx = (x - offH) / oldFactor;
    const float by = (y - offV) / oldFactor;
    return { x - bx * newFactor, y - by * newFactor };
}

ZoomOffsets zoomEntryOffsets(float x, float y, float factor)
{
    // Same as zoomAboutPoint from offset 0 and factor 1.
    return { (1.0f - factor) * x, (1.0f - factor) * y };
}

gdi::Point picturePointUnder(int x, int y, float offH, float offV, float factor)
{
    // A plain cast would turn -0.5 into pixel 0, which lies on the picture; floor gives -1.
    return { int(std::floor((float(x) - offH) / factor)), int(std::floor((float(y) - offV) / factor)) };
}

QString zoomPercentText(float factor)
{
    return ZahlAlsText(factor * 100.0f, 0, 0) + QLatin1Char('%');
}

QString colourText(gdi::Color colour)
{
    return gdi::toQColor(colour).name(QColor::HexRgb).toUpper();
}

MagnifierSize magnifierSize(int width)
{
    const int w = nearest(width * 320 / 13.0);
    // Taken from the rounded width: width 1 gives 25 x 19.
    return { w, nearest(3 * w / 4.0) };
}

MagnifierRects magnifierGeometry(
    int pointerX, int pointerY, int width, int factor, int viewWidth, int viewHeight)
{
    const MagnifierSize size = magnifierSize(width);
    MagnifierRects r {};

    const int areaW = size.w / factor;
    const int areaH = size.h / factor;
    gdi::Rect& area = r.pictureArea;
    area.Left = pointerX - areaW / 2;
    area.Top = pointerY - areaH / 2;
    area.Right = area.Left + areaW;
    area.Bottom = area.Top + areaH;
    RechteckEinpassen(area.Left, area.Top, area.Right, area.Bottom, 0, 0, viewWidth, viewHeight);

    // The layer may reach one pixel past each edge of the view.
    r.left = float(pointerX - size.w / 2);
    r.top = float(pointerY - size.h / 2);
    r.right = r.left + float(size.w);
    r.bottom = r.top + float(size.h);
    RechteckEinpassen(
        r.left, r.top, r.right, r.bottom, -1.0f, -1.0f, float(viewWidth + 1), float(viewHeight + 1));

    // Measured from the fitted layer, so the cross stays on the pointer at the edges: at width 13
    // and pointer 10, left moves from -150 to -1 and crossX is 11 instead of 160.
    r.crossX = nearest(float(pointerX) - r.left);
    r.crossY = nearest(float(pointerY) - r.top);
    return r;
}

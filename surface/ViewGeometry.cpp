#include "surface/ViewGeometry.h"

#include "app/Allgemein.h"
#include "surface/ShapeGeometry.h"

#include <cmath>

namespace {

// One rule for both variants: the magnifier needs it on whole pixels, the
// zoom view on its floating offsets.
template <class T> void fitInto(T& left, T& top, T& right, T& bottom, T minX, T minY, T maxX, T maxY)
{
    if (left < minX) {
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
    if (left < minX)
        left = minX;
    if (top < minY)
        top = minY;
}

// "(x1,y1) - (x2,y2)  B:w H:h" for the pixels x1..x2 and y1..y2.
QString cornersAndSize(int x1, int y1, int x2, int y2)
{
    return QStringLiteral("(%1,%2) - (%3,%4)  B:%5 H:%6")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(x2 - x1 + 1)
        .arg(y2 - y1 + 1);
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

gdi::Rect BereichAusPunkten(int startX, int startY, int aktX, int aktY)
{
    const bool anchorSet = startX >= 0 && startY >= 0;
    const bool moved = aktX != startX || aktY != startY;
    if (anchorSet && moved)
        return RechteckNormieren(aktX, aktY, startX, startY);
    return { -1, -1, -1, -1 };
}

QString BereichInfoText(const gdi::Rect& bereich)
{
    return QLatin1Char(' ')
        + cornersAndSize(bereich.Left, bereich.Top, bereich.Right - 1, bereich.Bottom - 1);
}

QString KoordinatenText(int aktX, int aktY, int startX, int startY)
{
    if (aktX < 0 || aktY < 0)
        return {};
    if (startX < 0 || startY < 0)
        return QStringLiteral("(%1,%2)").arg(aktX).arg(aktY);
    return cornersAndSize(
        MinWert(aktX, startX), MinWert(aktY, startY), MaxWert(aktX, startX), MaxWert(aktY, startY));
}

int PanelAusweichen(
    int aktX, int aktY, int panelLeft, int panelTop, int panelWidth, int panelHeight, int viewWidth)
{
    if (!PunktImRechteck(aktX, aktY, panelLeft, panelTop, panelLeft + panelWidth, panelTop + panelHeight))
        return panelLeft;
    return panelLeft == -1 ? viewWidth - panelWidth + 1 : -1;
}

ZoomOffsets ZoomOffsetsEinpassen(
    float offH, float offV, float faktor, int viewWidth, int viewHeight, int bitmapWidth, int bitmapHeight)
{
    const float minH = float(viewWidth) - float(bitmapWidth) * faktor;
    const float minV = float(viewHeight) - float(bitmapHeight) * faktor;
    // A rectangle of size 0 at the offsets; its right edge meets the upper
    // bound 0 last, so a lower bound above 0 wins.
    float left = offH, top = offV, right = offH, bottom = offV;
    RechteckEinpassen(left, top, right, bottom, minH, minV, 0.0f, 0.0f);
    return { left, top };
}

ZoomOffsets ZoomUmPunkt(float x, float y, float offH, float offV, float alterFaktor, float neuerFaktor)
{
    const float bx = (x - offH) / alterFaktor;
    const float by = (y - offV) / alterFaktor;
    return { x - bx * neuerFaktor, y - by * neuerFaktor };
}

ZoomOffsets ZoomInitOffsets(float x, float y, float faktor)
{
    return { (1.0f - faktor) * x, (1.0f - faktor) * y };
}

gdi::Point BildpunktUnter(int x, int y, float offH, float offV, float faktor)
{
    return { int(std::floor((float(x) - offH) / faktor)), int(std::floor((float(y) - offV) / faktor)) };
}

QString ZoomProzentText(float faktor)
{
    return ZahlAlsText(faktor * 100.0f, 0, 0) + QLatin1Char('%');
}

QString FarbText(gdi::Color farbe)
{
    return gdi::toQColor(farbe).name(QColor::HexRgb).toUpper();
}

Lupengroesse LupenGroesse(int strichdicke)
{
    const int w = nearest(strichdicke * 320 / 13.0);
    return { w, nearest(3 * w / 4.0) };
}

LupenRechtecke LupenGeometrie(int aktX, int aktY, int strichdicke, int faktor, int viewWidth, int viewHeight)
{
    const Lupengroesse size = LupenGroesse(strichdicke);
    LupenRechtecke r {};

    const int areaW = size.w / faktor;
    const int areaH = size.h / faktor;
    gdi::Rect& area = r.bildbereich;
    area.Left = aktX - areaW / 2;
    area.Top = aktY - areaH / 2;
    area.Right = area.Left + areaW;
    area.Bottom = area.Top + areaH;
    RechteckEinpassen(area.Left, area.Top, area.Right, area.Bottom, 0, 0, viewWidth, viewHeight);

    // The layer may reach one pixel past each edge of the view.
    r.left = float(aktX - size.w / 2);
    r.top = float(aktY - size.h / 2);
    r.right = r.left + float(size.w);
    r.bottom = r.top + float(size.h);
    RechteckEinpassen(
        r.left, r.top, r.right, r.bottom, -1.0f, -1.0f, float(viewWidth + 1), float(viewHeight + 1));

    r.kreuzX = nearest(float(aktX) - r.left);
    r.kreuzY = nearest(float(aktY) - r.top);
    return r;
}

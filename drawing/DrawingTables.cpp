#include "drawing/DrawingTables.h"

#include "app/Allgemein.h"

// Each formula keeps the order of operations it is defined with: the
// roundings of nearest() depend on it.

int penCircleRadius(int width)
{
    return width / 2;
}

EraserHalfSize eraserHalfSize(int width)
{
    const int hx = nearest(60.0 * width / referenceWidth);
    return { hx, nearest(3.0 * hx / 4) };
}

int checkMarkUnit(int width)
{
    return nearest(4.0 * width / referenceWidth);
}

int crossHalfSize(int width)
{
    return nearest(10.0 * width / referenceWidth);
}

int arrowLegLength(int width)
{
    // The scale is the double product rounded to single precision, which puts
    // 5*s just below or above a half for every width (10.4999995, 24.5000005,
    // 45.5000019, 73.4999990). Multiplying 0.7f in single precision instead
    // would give 45.4999971 and so 45 for width 13.
    const float s = static_cast<float>(0.7 * width);
    return nearest(5.0 * static_cast<double>(s));
}

int stampFontSize(int width)
{
    return nearest(24.0 * width / referenceWidth * 3);
}

int textFontSize(int width)
{
    // Divides by the number 13, not by the table entry; small widths get
    // three points more so that the text stays readable.
    const int size = nearest(24.0 * width / 13);
    return width < 10 ? size + 3 : size;
}

// Rubber band and committed drawing of the shape tools.
#include "drawing/DrawingState.h"
#include "surface/ScreenForm.h"
#include "surface/ShapeGeometry.h"

namespace {

void linie(gdi::Canvas& canvas, gdi::Point von, gdi::Point bis)
{
    canvas.MoveTo(von.x, von.y);
    canvas.LineTo(bis.x, bis.y);
}

} // namespace

void TScreenForm::FormGeometrieZeichnen()
{
    const gdi::Rect r = RechteckNormieren(AktX, AktY, StartX, StartY);
    switch (m_drawing.Werkzeug) {
    case Tool::Line:
        linie(ZeichenCanvas, {StartX, StartY}, {AktX, AktY});
        break;
    case Tool::Rectangle:
    case Tool::FilledRectangle:
        ZeichenCanvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        break;
    case Tool::Arrow:
        PfeilZeichnen(StartX, StartY, AktX, AktY, true);
        break;
    case Tool::DoubleArrow:
        DoppelpfeilZeichnen(StartX, StartY, AktX, AktY);
        break;
    case Tool::Ellipse:
    case Tool::FilledEllipse:
        ZeichenCanvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
        break;
    case Tool::Area:
        // The third line inverts the anchor pixel once more, so that it ends
        // up inverted once like every other pixel of the band.
        linie(ZeichenCanvas, {StartX, StartY}, {AktX, StartY});
        linie(ZeichenCanvas, {StartX, StartY}, {StartX, AktY});
        linie(ZeichenCanvas, {StartX, StartY}, {StartX + 1, StartY});
        break;
    default:
        break;
    }
}

void TScreenForm::GummibandZeichnen()
{
    if (StartX < 0 || StartY < 0 || AktX < 0 || AktY < 0 || !drawFeedback)
        return;
    // Filled shapes show their outline while they are dragged.
    ZeichenCanvas.setPen(0, 1);
    ZeichenCanvas.setRasterOp(gdi::R2_NOT);
    ZeichenCanvas.setBrush(gdi::BrushStyle::Hollow);
    FormGeometrieZeichnen();
}

void TScreenForm::FormZeichnen()
{
    StiftEinstellen();
    const int werkzeug = m_drawing.Werkzeug;
    if (werkzeug == Tool::FilledRectangle || werkzeug == Tool::FilledEllipse)
        FuellungEinstellen();
    FormGeometrieZeichnen();
}

void TScreenForm::PfeilZeichnen(int x1, int y1, int x2, int y2, bool schaft)
{
    const gdi::Point spitze{x2, y2};
    if (schaft)
        linie(ZeichenCanvas, {x1, y1}, spitze);
    const ArrowHead kopf = arrowHead({x1, y1}, spitze, m_drawing.Strichdicke);
    linie(ZeichenCanvas, spitze, kopf.firstLeg);
    linie(ZeichenCanvas, spitze, kopf.secondLeg);
}

void TScreenForm::DoppelpfeilZeichnen(int x1, int y1, int x2, int y2)
{
    PfeilZeichnen(x1, y1, x2, y2, true);
    PfeilZeichnen(x2, y2, x1, y1, false);
}

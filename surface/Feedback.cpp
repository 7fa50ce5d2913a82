// Pen set-up for committed drawing, and the inverted pointer feedback of each
// tool. Drawing the same feedback twice at the same point restores the picture.
#include "app/Allgemein.h"
#include "drawing/DrawingState.h"
#include "surface/ScreenForm.h"

#include <QLineEdit>

void TScreenForm::StiftEinstellen()
{
    ZeichenCanvas.setPen(m_drawing.Farbe, m_drawing.Strichdicke);
    ZeichenCanvas.setRasterOp(m_drawing.StiftModus);
    ZeichenCanvas.setBrush(gdi::BrushStyle::Hollow);
}

void TScreenForm::FuellungEinstellen()
{
    ZeichenCanvas.setPen(m_drawing.Farbe, 1);
    ZeichenCanvas.setRasterOp(m_drawing.StiftModus);
    ZeichenCanvas.setBrush(gdi::BrushStyle::Solid, m_drawing.Farbe);
}

bool TScreenForm::feedbackStiftEinstellen()
{
    if (AktX < 0 || AktY < 0 || !drawFeedback)
        return false;
    ZeichenCanvas.setPen(0, 1);
    ZeichenCanvas.setRasterOp(gdi::R2_NOT);
    ZeichenCanvas.setBrush(gdi::BrushStyle::Hollow);
    return true;
}

void TScreenForm::StiftKreisZeichnen(int r)
{
    if (!feedbackStiftEinstellen())
        return;
    ZeichenCanvas.Ellipse(AktX - r, AktY - r, AktX + r + 1, AktY + r + 1);
}

void TScreenForm::RadierRahmenZeichnen(int hx, int hy)
{
    if (!feedbackStiftEinstellen())
        return;
    ZeichenCanvas.Rectangle(AktX - hx, AktY - hy, AktX + hx + 1, AktY + hy + 1);
}

void TScreenForm::TextCursorZeichnen()
{
    if (Edit1->isVisible() || !feedbackStiftEinstellen())
        return;
    const int h = Edit1->height();
    ZeichenCanvas.Rectangle(AktX, AktY - h, AktX + 2, AktY);
}

void TScreenForm::FadenkreuzZeichnen()
{
    if (!feedbackStiftEinstellen())
        return;
    const qreal ratio = devicePixelRatioF();
    const int w = int(width() * ratio);
    const int h = int(height() * ratio);
    ZeichenCanvas.MoveTo(0, AktY);
    ZeichenCanvas.LineTo(w, AktY);
    ZeichenCanvas.MoveTo(AktX, 0);
    ZeichenCanvas.LineTo(AktX, h);
}

void TScreenForm::HaekchenUmrissZeichnen()
{
    if (!feedbackStiftEinstellen())
        return;
    const int b = checkMarkUnit(m_drawing.Strichdicke);
    const gdi::Point punkte[] = {
        {AktX - 5 * b, AktY}, {AktX - 3 * b, AktY + 3 * b}, {AktX + 2 * b, AktY - 4 * b}};
    ZeichenCanvas.Polyline(punkte);
}

void TScreenForm::KreuzUmrissZeichnen()
{
    if (!feedbackStiftEinstellen())
        return;
    const int c = crossHalfSize(m_drawing.Strichdicke);
    ZeichenCanvas.MoveTo(AktX - c, AktY - c);
    ZeichenCanvas.LineTo(AktX + c + 1, AktY + c + 1);
    ZeichenCanvas.MoveTo(AktX - c, AktY + c);
    ZeichenCanvas.LineTo(AktX + c + 1, AktY - c - 1);
}

// Pen set-up for committed drawing, and the inverted pointer feedback of each
// tool. Drawing the same feedback twice at the same point restores the picture.
#include "app/Allgemein.h"
#include "drawing/DrawingState.h"
#include "surface/ScreenForm.h"

#include <QLineEdit>

// Feedback drawing leaves a one-pixel inverting pen on the canvas, so penStep calls this again
// before each LineTo.
void TScreenForm::StiftEinstellen()
{
    pictureCanvas.setPen(m_drawing.Farbe, m_drawing.Strichdicke);
    pictureCanvas.setRasterOp(m_drawing.StiftModus);
    pictureCanvas.setBrush(gdi::BrushStyle::Hollow);
}

// Outline and inside share one colour, and the outline stays 1 wide so that Strichdicke does not
// enlarge the figure.
void TScreenForm::FuellungEinstellen()
{
    pictureCanvas.setPen(m_drawing.Farbe, 1);
    pictureCanvas.setRasterOp(m_drawing.StiftModus);
    pictureCanvas.setBrush(gdi::BrushStyle::Solid, m_drawing.Farbe);
}

// False means the caller must draw nothing: the point is unset (-1) or drawFeedback is off. The
// answer must not change between putting feedback on and taking it off, or an inverted mark stays
// in the picture.
bool TScreenForm::setFeedbackPen()
{
    if (AktX < 0 || AktY < 0 || !drawFeedback)
        return false;
    pictureCanvas.setPen(0, 1);
    pictureCanvas.setRasterOp(gdi::R2_NOT);
    pictureCanvas.setBrush(gdi::BrushStyle::Hollow);
    return true;
}

void TScreenForm::StiftKreisZeichnen(int r)
{
    if (!setFeedbackPen())
        return;
    // The right and bottom bounds are exclusive, hence the + 1: r = 3 at AktX = 10 covers columns
    // 7 to 13, centred on the point.
    pictureCanvas.Ellipse(AktX - r, AktY - r, AktX + r + 1, AktY + r + 1);
}

void TScreenForm::RadierRahmenZeichnen(int hx, int hy)
{
    if (!setFeedbackPen())
        return;
    // Covers the same 2 * hx + 1 by 2 * hy + 1 pixels that eraserStep copies back.
    pictureCanvas.Rectangle(AktX - hx, AktY - hy, AktX + hx + 1, AktY + hy + 1);
}

void TScreenForm::TextCursorZeichnen()
{
    // The bar gives way to the open text field, which is why hidePointer draws it once by hand
    // after TextUebernehmen, before the next toggle inverts it again.
    if (Edit1->isVisible() || !setFeedbackPen())
        return;
    const int h = Edit1->height();
    pictureCanvas.Rectangle(AktX, AktY - h, AktX + 2, AktY);
}

void TScreenForm::FadenkreuzZeichnen()
{
    if (!setFeedbackPen())
        return;
    // The canvas counts device pixels, the widget logical ones: a width of 1280 at ratio 1.5 needs
    // a line of 1920.
    const qreal ratio = devicePixelRatioF();
    const int w = int(width() * ratio);
    const int h = int(height() * ratio);
    pictureCanvas.MoveTo(0, AktY);
    pictureCanvas.LineTo(w, AktY);
    pictureCanvas.MoveTo(AktX, 0);
    pictureCanvas.LineTo(AktX, h);
}

void TScreenForm::HaekchenUmrissZeichnen()
{
    if (!setFeedbackPen())
        return;
    const int b = checkMarkUnit(m_drawing.Strichdicke);
    const gdi::Point corners[]
        = { { AktX - 5 * b, AktY }, { AktX - 3 * b, AktY + 3 * b }, { AktX + 2 * b, AktY - 4 * b } };
    pictureCanvas.Polyline(corners);
}

void TScreenForm::KreuzUmrissZeichnen()
{
    if (!setFeedbackPen())
        return;
    const int c = crossHalfSize(m_drawing.Strichdicke);
    pictureCanvas.MoveTo(AktX - c, AktY - c);
    // LineTo leaves out its end pixel, so it aims one step further: c = 5 at 100 runs from 95 to
    // 105.
    pictureCanvas.LineTo(AktX + c + 1, AktY + c + 1);
    pictureCanvas.MoveTo(AktX - c, AktY + c);
    pictureCanvas.LineTo(AktX + c + 1, AktY - c - 1);
}

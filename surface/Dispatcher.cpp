// The one pointer dispatcher of the surface and the mouse handlers that feed it.
#include "app/Forms.h"
#include "palette/DrawingTables.h"
#include "palette/ToolForm.h"
#include "settings/Einstellungswerte.h"
#include "surface/PictureView.h"
#include "surface/ScreenForm.h"
#include "surface/ShapeGeometry.h"
#include "surface/Stamps.h"

#include <QLineEdit>

namespace {

bool istFormwerkzeug(int werkzeug)
{
    switch (werkzeug) {
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::Arrow:
    case Tool::DoubleArrow:
    case Tool::Ellipse:
    case Tool::FilledRectangle:
    case Tool::FilledEllipse:
        return true;
    default:
        return false;
    }
}

bool istGefuellt(int werkzeug)
{
    return werkzeug == Tool::FilledRectangle || werkzeug == Tool::FilledEllipse;
}

bool istLinienwerkzeug(int werkzeug)
{
    return werkzeug == Tool::Line || werkzeug == Tool::Arrow || werkzeug == Tool::DoubleArrow;
}

// A right or middle button takes the left one out of the state.
TShiftState ohneLinksBeiAnderenTasten(TShiftState shift)
{
    return (shift & (ssRight | ssMiddle)) ? (shift & ~TShiftState(ssLeft)) : shift;
}

} // namespace

void TScreenForm::WerkzeugAktion(TShiftState shift, int x, int y)
{
    const int werkzeug = ToolForm->Werkzeug;
    const int dicke = ToolForm->Strichdicke;
    const bool links = shift & ssLeft;
    const bool ankerGesetzt = StartX >= 0 && StartY >= 0;
    const int r = penCircleRadius(dicke);

    if (werkzeug == Tool::Pen) {
        StiftKreisZeichnen(r);
        AktX = x;
        AktY = y;
        if (links) {
            StiftEinstellen();
            ZeichenCanvas.LineTo(AktX, AktY);
        }
        StiftKreisZeichnen(r);
    } else if (werkzeug == Tool::Eraser) {
        const EraserHalfSize h = eraserHalfSize(dicke);
        RadierRahmenZeichnen(h.hx, h.hy);
        AktX = x;
        AktY = y;
        if (links)
            ZeichenCanvas.BitBlt(AktX - h.hx, AktY - h.hy, 2 * h.hx + 1, 2 * h.hy + 1, ToolForm->OrigBmp,
                                 AktX - h.hx, AktY - h.hy);
        RadierRahmenZeichnen(h.hx, h.hy);
    } else if (istFormwerkzeug(werkzeug)) {
        const bool kreis = !istGefuellt(werkzeug);
        if (kreis)
            StiftKreisZeichnen(r);
        GummibandZeichnen();
        AktX = x;
        AktY = y;
        if ((shift & ssShift) && ankerGesetzt) {
            const gdi::Point p = istLinienwerkzeug(werkzeug) ? constrainLine({StartX, StartY}, {AktX, AktY})
                                                             : constrainSquare({StartX, StartY}, {AktX, AktY});
            AktX = p.x;
            AktY = p.y;
        }
        if (kreis)
            StiftKreisZeichnen(r);
        if (links) {
            if (!ankerGesetzt) {
                StartX = AktX;
                StartY = AktY;
            }
            GummibandZeichnen();
        } else if (ankerGesetzt) {
            if (kreis)
                StiftKreisZeichnen(r);
            FormZeichnen();
            StartX = StartY = AktX = AktY = -1;
        }
    } else if (werkzeug == Tool::CheckMark || werkzeug == Tool::Cross) {
        const bool haekchen = werkzeug == Tool::CheckMark;
        auto umriss = [this, haekchen] { haekchen ? HaekchenUmrissZeichnen() : KreuzUmrissZeichnen(); };
        umriss();
        AktX = x;
        AktY = y;
        if (links && StartX == -1 && StartY == -1) {
            StartX = AktX;
            StartY = AktY;
            const Stempel& stempel = haekchen ? Haekchenstempel : Kreuzstempel;
            SymbolZeichnen(AktX, AktY, stempel.zeichen, Symbolschrift, stempel.farbe);
        }
        umriss();
    } else if (werkzeug == Tool::Text) {
        TextCursorZeichnen();
        AktX = x;
        AktY = y;
        if (links) {
            StartX = AktX;
            StartY = AktY;
            TextfeldPlatzieren();
            StartX = StartY = AktX = AktY = -1;
        }
        TextCursorZeichnen();
    }
    Img1->showChanges();
}

void TScreenForm::Img1MouseDown(TMouseButton, TShiftState shift, int x, int y)
{
    if (shift & (ssRight | ssMiddle)) {
        shift = ohneLinksBeiAnderenTasten(shift);
        WerkzeugAktion(shift, x, y);
    }
    LinksGedrueckt = shift & ssLeft;
    if (!LinksGedrueckt)
        return;

    ToolForm->VorigesWerkzeug = ToolForm->Werkzeug;
    ToolForm->VorigeStrichdicke = ToolForm->Strichdicke;
    VorigesStartX = StartX;
    VorigesStartY = StartY;
    VorigesAktX = AktX;
    VorigesAktY = AktY;
    ToolForm->VorigerBereich = ToolForm->Bereich;
    ToolForm->UndoBmp = Zeichenbitmap;
    ToolForm->UndoBmp.detach();
    ZeichenCanvas.MoveTo(x, y);
    WerkzeugAktion(shift, x, y);
    if (ToolForm->Werkzeug == Tool::Text) {
        // The snapshot of a text press has no text cursor bar in it.
        VorigesStartX = StartX;
        VorigesStartY = StartY;
        VorigesAktX = AktX;
        VorigesAktY = AktY;
        ToolForm->UndoBmp = Zeichenbitmap;
        ToolForm->UndoBmp.detach();
    }
}

void TScreenForm::Img1MouseMove(TShiftState shift, int x, int y)
{
    shift = ohneLinksBeiAnderenTasten(shift);
    LinksGedrueckt = shift & ssLeft;
    WerkzeugAktion(shift, x, y);
}

void TScreenForm::Img1MouseUp(TMouseButton, TShiftState shift, int x, int y)
{
    shift = ohneLinksBeiAnderenTasten(shift);
    LinksGedrueckt = shift & ssLeft;
    if (istFormwerkzeug(ToolForm->Werkzeug) && StartX >= 0 && StartY >= 0)
        WerkzeugAktion(shift, x, y);
    StartX = -1;
    StartY = -1;
}

void TScreenForm::Img2MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    Img1MouseDown(button, shift, x, y);
}

void TScreenForm::Img2MouseMove(TShiftState shift, int x, int y)
{
    Img1MouseMove(shift, x, y);
}

void TScreenForm::Img2MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    Img1MouseUp(button, shift, x, y);
}

// The one pointer dispatcher of the surface and the mouse handlers that feed it.
#include "app/Zeiger.h"
#include "drawing/DrawingState.h"
#include "settings/Einstellungswerte.h"
#include "surface/PictureView.h"
#include "surface/ScreenForm.h"
#include "surface/ShapeGeometry.h"
#include "surface/Stamps.h"
#include "surface/ViewGeometry.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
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

void TScreenForm::toggleFeedback()
{
    // Every part is inverted, so the order of the parts does not matter and
    // the same call takes the feedback off again.
    const int werkzeug = m_drawing.Werkzeug;
    const int dicke = m_drawing.Strichdicke;
    if (werkzeug == Tool::Pen || (istFormwerkzeug(werkzeug) && !istGefuellt(werkzeug)))
        StiftKreisZeichnen(penCircleRadius(dicke));
    if (istFormwerkzeug(werkzeug) || werkzeug == Tool::Area)
        GummibandZeichnen();
    switch (werkzeug) {
    case Tool::Eraser: {
        const EraserHalfSize h = eraserHalfSize(dicke);
        RadierRahmenZeichnen(h.hx, h.hy);
        break;
    }
    case Tool::Area:
        FadenkreuzZeichnen();
        break;
    case Tool::CheckMark:
        HaekchenUmrissZeichnen();
        break;
    case Tool::Cross:
        KreuzUmrissZeichnen();
        break;
    case Tool::Text:
        TextCursorZeichnen();
        break;
    default:
        break;
    }
}

void TScreenForm::takeFeedbackOff()
{
    toggleFeedback();
    AktX = AktY = -1;
    Img1->showChanges();
}

void TScreenForm::abandonGesture()
{
    GummibandZeichnen();
    StartX = -1;
    StartY = -1;
    // The menu takes the pointer: a button held when it opened comes up there.
    LinksGedrueckt = false;
}

void TScreenForm::applyTool()
{
    BereichAnzeigen();
    MauszeigerAnpassen();
    Img2->setVisible(m_drawing.Werkzeug == Tool::Magnifier || m_drawing.Werkzeug == Tool::ZoomView);
    TextSchriftAnpassen();
    const QPoint zeiger = Zeigerposition();
    WerkzeugAktion(0, zeiger.x(), zeiger.y());
}

void TScreenForm::hidePointer(bool keepPointerPoint)
{
    const int werkzeug = m_drawing.Werkzeug;
    if (werkzeug == Tool::Text && Edit1->isVisible()) {
        TextUebernehmen();
        TextCursorZeichnen();
    }
    FadenkreuzInfoPan->setVisible(werkzeug == Tool::Area);
    ZoomInfoPan->setVisible(werkzeug == Tool::ZoomView);
    BereichInfoPan->setVisible(werkzeug == Tool::Area && BereichGueltig(m_drawing.Bereich));
    const int aktX = AktX;
    const int aktY = AktY;
    WerkzeugAktion(0, -1, -1);
    if (keepPointerPoint) {
        AktX = aktX;
        AktY = aktY;
    }
}

void TScreenForm::WerkzeugAktion(TShiftState shift, int x, int y)
{
    const int werkzeug = m_drawing.Werkzeug;
    if (werkzeug < Tool::Pen || werkzeug > Tool::ZoomView)
        return;
    const bool links = shift & ssLeft;
    const bool ankerGesetzt = StartX >= 0 && StartY >= 0;

    // The feedback comes off before anything is drawn and goes on again at
    // the new point afterwards, so committed drawing never touches it.
    toggleFeedback();
    AktX = x;
    AktY = y;
    if (werkzeug == Tool::Pen) {
        if (links) {
            StiftEinstellen();
            ZeichenCanvas.LineTo(AktX, AktY);
        }
    } else if (werkzeug == Tool::Eraser) {
        if (links) {
            const EraserHalfSize h = eraserHalfSize(m_drawing.Strichdicke);
            ZeichenCanvas.BitBlt(AktX - h.hx, AktY - h.hy, 2 * h.hx + 1, 2 * h.hy + 1, m_drawing.OrigBmp,
                                 AktX - h.hx, AktY - h.hy);
        }
    } else if (istFormwerkzeug(werkzeug)) {
        if ((shift & ssShift) && ankerGesetzt) {
            const gdi::Point p = istLinienwerkzeug(werkzeug) ? constrainLine({StartX, StartY}, {AktX, AktY})
                                                             : constrainSquare({StartX, StartY}, {AktX, AktY});
            AktX = p.x;
            AktY = p.y;
        }
        if (links && !ankerGesetzt) {
            StartX = AktX;
            StartY = AktY;
        } else if (!links && ankerGesetzt) {
            FormZeichnen();
            StartX = StartY = AktX = AktY = -1;
        }
    } else if (werkzeug == Tool::CheckMark || werkzeug == Tool::Cross) {
        // One stamp per press: the anchor stays set until the release.
        if (links && StartX == -1 && StartY == -1) {
            StartX = AktX;
            StartY = AktY;
            const Stempel& stempel = werkzeug == Tool::CheckMark ? Haekchenstempel : Kreuzstempel;
            SymbolZeichnen(AktX, AktY, stempel.zeichen, Symbolschrift, stempel.farbe);
        }
    } else if (werkzeug == Tool::Text) {
        if (links) {
            StartX = AktX;
            StartY = AktY;
            TextfeldPlatzieren();
            StartX = StartY = AktX = AktY = -1;
        }
    } else if (werkzeug == Tool::Area) {
        if ((shift & ssShift) && ankerGesetzt) {
            const gdi::Point p = constrainSquare({StartX, StartY}, {AktX, AktY});
            AktX = p.x;
            AktY = p.y;
        }
        if (links && !ankerGesetzt) {
            // The press first takes the old area away.
            BereichUebernehmen();
            StartX = AktX;
            StartY = AktY;
        } else if (!links && ankerGesetzt) {
            BereichUebernehmen();
            StartX = StartY = AktX = AktY = -1;
        }
    } else if (werkzeug == Tool::Magnifier) {
        LupeZeichnen();
    } else if (werkzeug == Tool::ZoomView) {
        ZoomSchritt(shift);
    }
    toggleFeedback();
    if (werkzeug == Tool::Area)
        KoordinatenAnzeigen();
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

    const int werkzeug = m_drawing.Werkzeug;
    if (werkzeug == Tool::Magnifier)
        m_drawing.LupenFaktor = m_drawing.LupenFaktor + 2 > 4 ? 2 : m_drawing.LupenFaktor + 2;
    if (werkzeug == Tool::ZoomView && (shift & ssShift)) {
        QGuiApplication::clipboard()->setText(ZoomPanColLab->text());
        if (FTasteGedrueckt) {
            // The pick draws opaque; the colour buttons keep their state.
            FarbMode = 0;
            m_drawing.Farbe = Zeigerfarbe;
            m_drawing.StiftModus = gdi::R2_COPYPEN;
        }
    } else if (werkzeug == Tool::ZoomView && MauszeigerMode != 2) {
        Img2->setCursor(Zeiger(ZeigerHand));
        QApplication::setOverrideCursor(Zeiger(ZeigerHand));
    }
    m_drawing.undo.take(Zeichenbitmap, points(), m_drawing);
    // The picture is about to be drawn on: it takes its copy now, not during a move.
    Zeichenbitmap.detach();
    ZeichenCanvas.MoveTo(x, y);
    WerkzeugAktion(shift, x, y);
    if (m_drawing.Werkzeug == Tool::Text) {
        // The snapshot of a text press has no text cursor bar in it.
        m_drawing.undo.retake(Zeichenbitmap, points());
        Zeichenbitmap.detach();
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
    const int werkzeug = m_drawing.Werkzeug;
    if ((istFormwerkzeug(werkzeug) || werkzeug == Tool::Area) && StartX >= 0 && StartY >= 0)
        WerkzeugAktion(shift, x, y);
    if (werkzeug == Tool::ZoomView && !(shift & ssLeft) && MauszeigerMode != 2)
        Img2->setCursor(Qt::ArrowCursor);
    // The hand of a zoom drag is the whole program's pointer until the button comes up.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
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

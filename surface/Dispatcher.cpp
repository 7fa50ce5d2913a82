// The one pointer dispatcher of the surface and the mouse handlers that feed it.
#include "app/PointerShapes.h"
#include "drawing/DrawingState.h"
#include "drawing/ToolTable.h"
#include "settings/ProgramSettings.h"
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

// A right or middle button takes the left one out of the state.
TShiftState ohneLinksBeiAnderenTasten(TShiftState shift)
{
    return (shift & (ssRight | ssMiddle)) ? (shift & ~TShiftState(ssLeft)) : shift;
}

} // namespace

void TScreenForm::toggleFeedback(bool on)
{
    const ToolProperties* tool = toolProperties(m_drawing.Werkzeug);
    if (!tool)
        return;
    // Every part is inverted, so the order of the parts does not matter and
    // the same call takes the feedback off again. The tiles it copied hold
    // their originals' pixels again once it is off.
    pictureCanvas.noteCopiesIn(&m_feedbackCopies);
    drawFeedbackParts(*tool);
    pictureCanvas.noteCopiesIn(nullptr);
    // What taking it off wrote says nothing of where it will be.
    if (on)
        m_feedbackCopies.shareAgain(Zeichenbitmap);
    else
        m_feedbackCopies.forgetWrites();
}

void TScreenForm::drawFeedbackParts(const ToolProperties& tool)
{
    const int width = m_drawing.Strichdicke;
    const unsigned parts = tool.feedback;
    if (parts & PenCircle)
        StiftKreisZeichnen(penCircleRadius(width));
    if (parts & RubberBand)
        GummibandZeichnen();
    if (parts & EraserBox) {
        const EraserHalfSize h = eraserHalfSize(width);
        RadierRahmenZeichnen(h.hx, h.hy);
    }
    if (parts & Crosshair)
        FadenkreuzZeichnen();
    if (parts & CheckMarkOutline)
        HaekchenUmrissZeichnen();
    if (parts & CrossOutline)
        KreuzUmrissZeichnen();
    if (parts & TextBar)
        TextCursorZeichnen();
}

void TScreenForm::takeFeedbackOff()
{
    toggleFeedback(false);
    m_feedbackCopies.shareAgain(Zeichenbitmap);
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
    // Covered, the picture is not painted before the zoom view paints over
    // the back buffer: a copy of the picture waiting there is of no use.
    if (Img2->isVisibleTo(this))
        Img1->dropPrefill();
    fitTextFont();
    const QPoint pointer = pointerPosition();
    WerkzeugAktion(0, pointer.x(), pointer.y());
}

void TScreenForm::hidePointer(bool keepPointerPoint)
{
    const int toolCode = m_drawing.Werkzeug;
    if (toolCode == Tool::Text && Edit1->isVisible()) {
        TextUebernehmen();
        TextCursorZeichnen();
    }
    FadenkreuzInfoPan->setVisible(toolCode == Tool::Area);
    ZoomInfoPan->setVisible(toolCode == Tool::ZoomView);
    BereichInfoPan->setVisible(toolCode == Tool::Area && BereichGueltig(m_drawing.Bereich));
    const int pointerX = AktX;
    const int pointerY = AktY;
    WerkzeugAktion(0, -1, -1);
    if (keepPointerPoint) {
        AktX = pointerX;
        AktY = pointerY;
    }
}

void TScreenForm::WerkzeugAktion(TShiftState shift, int x, int y)
{
    const ToolProperties* tool = toolProperties(m_drawing.Werkzeug);
    if (!tool)
        return;
    const bool left = shift & ssLeft;

    // The feedback comes off before anything is drawn and goes on again at
    // the new point afterwards, so committed drawing never touches it.
    toggleFeedback(false);
    AktX = x;
    AktY = y;
    switch (tool->kind) {
    case ToolKind::Pen:
        penStep(left);
        break;
    case ToolKind::Eraser:
        eraserStep(left);
        break;
    case ToolKind::Shape:
        shapeStep(*tool, shift);
        break;
    case ToolKind::Stamp:
        stampStep(left);
        break;
    case ToolKind::Text:
        textStep(left);
        break;
    case ToolKind::Area:
        areaStep(shift);
        break;
    case ToolKind::Magnifier:
        LupeZeichnen();
        break;
    case ToolKind::ZoomView:
        zoomViewStep(shift);
        break;
    }
    toggleFeedback(true);
    if (tool->kind == ToolKind::Area)
        KoordinatenAnzeigen();
    Img1->showChanges();
}

bool TScreenForm::anchorSet() const
{
    return StartX >= 0 && StartY >= 0;
}

void TScreenForm::constrainPointer(TShiftState shift, bool lineLike)
{
    if (!(shift & ssShift) || !anchorSet())
        return;
    const gdi::Point p = lineLike ? constrainLine({ StartX, StartY }, { AktX, AktY })
                                  : constrainSquare({ StartX, StartY }, { AktX, AktY });
    AktX = p.x;
    AktY = p.y;
}

void TScreenForm::penStep(bool left)
{
    if (!left)
        return;
    StiftEinstellen();
    pictureCanvas.LineTo(AktX, AktY);
}

void TScreenForm::eraserStep(bool left)
{
    if (!left)
        return;
    const EraserHalfSize h = eraserHalfSize(m_drawing.Strichdicke);
    pictureCanvas.BitBlt(
        AktX - h.hx, AktY - h.hy, 2 * h.hx + 1, 2 * h.hy + 1, m_drawing.OrigBmp, AktX - h.hx, AktY - h.hy);
}

void TScreenForm::shapeStep(const ToolProperties& tool, TShiftState shift)
{
    const bool left = shift & ssLeft;
    const bool anchored = anchorSet();
    constrainPointer(shift, tool.lineLike);
    if (left && !anchored) {
        StartX = AktX;
        StartY = AktY;
    } else if (!left && anchored) {
        drawShape();
        StartX = StartY = AktX = AktY = -1;
    }
}

void TScreenForm::stampStep(bool left)
{
    // One stamp per press: the anchor stays set until the release.
    if (!left || StartX != -1 || StartY != -1)
        return;
    StartX = AktX;
    StartY = AktY;
    const Stamp& stamp = m_drawing.Werkzeug == Tool::CheckMark ? checkMarkStamp : crossStamp;
    SymbolZeichnen(AktX, AktY, stamp.glyph, stampFontFamily, stamp.colour);
}

void TScreenForm::textStep(bool left)
{
    if (!left)
        return;
    StartX = AktX;
    StartY = AktY;
    placeTextField();
    StartX = StartY = AktX = AktY = -1;
}

void TScreenForm::areaStep(TShiftState shift)
{
    const bool left = shift & ssLeft;
    const bool anchored = anchorSet();
    constrainPointer(shift, false);
    if (left && !anchored) {
        // The press first takes the old area away.
        BereichUebernehmen();
        StartX = AktX;
        StartY = AktY;
    } else if (!left && anchored) {
        BereichUebernehmen();
        StartX = StartY = AktX = AktY = -1;
    }
}

void TScreenForm::Img1MouseDown(TMouseButton, TShiftState shift, int x, int y)
{
    m_pointer = QPoint(x, y);
    if (shift & (ssRight | ssMiddle)) {
        shift = ohneLinksBeiAnderenTasten(shift);
        WerkzeugAktion(shift, x, y);
    }
    LinksGedrueckt = shift & ssLeft;
    if (!LinksGedrueckt)
        return;

    const int toolCode = m_drawing.Werkzeug;
    if (toolCode == Tool::Magnifier)
        m_drawing.LupenFaktor = m_drawing.LupenFaktor + 2 > 4 ? 2 : m_drawing.LupenFaktor + 2;
    if (toolCode == Tool::ZoomView && (shift & ssShift)) {
        QGuiApplication::clipboard()->setText(ZoomPanColLab->text());
        if (FTasteGedrueckt) {
            // The pick draws opaque; the colour buttons keep their state.
            m_settings.FarbMode = 0;
            m_drawing.Farbe = Zeigerfarbe;
            m_drawing.StiftModus = gdi::R2_COPYPEN;
        }
    } else if (toolCode == Tool::ZoomView && m_settings.MauszeigerMode != PointerMode::Hidden) {
        Img2->setCursor(pointerShape(HandPointer));
        QApplication::setOverrideCursor(pointerShape(HandPointer));
    }
    m_drawing.undo.take(Zeichenbitmap, points(), m_drawing);
    pictureCanvas.MoveTo(x, y);
    WerkzeugAktion(shift, x, y);
    if (m_drawing.Werkzeug == Tool::Text) {
        // The snapshot of a text press has no text cursor bar in it.
        m_drawing.undo.retake(Zeichenbitmap, points());
    }
}

void TScreenForm::Img1MouseMove(TShiftState shift, int x, int y)
{
    m_pointer = QPoint(x, y);
    shift = ohneLinksBeiAnderenTasten(shift);
    LinksGedrueckt = shift & ssLeft;
    WerkzeugAktion(shift, x, y);
}

void TScreenForm::Img1MouseUp(TMouseButton, TShiftState shift, int x, int y)
{
    m_pointer = QPoint(x, y);
    shift = ohneLinksBeiAnderenTasten(shift);
    LinksGedrueckt = shift & ssLeft;
    const int toolCode = m_drawing.Werkzeug;
    const ToolProperties* tool = toolProperties(toolCode);
    const bool dragged = tool && (tool->kind == ToolKind::Shape || tool->kind == ToolKind::Area);
    if (dragged && anchorSet())
        WerkzeugAktion(shift, x, y);
    if (toolCode == Tool::ZoomView && !(shift & ssLeft) && m_settings.MauszeigerMode != PointerMode::Hidden)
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

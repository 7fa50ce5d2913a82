// The surface's side of the area selection, the zoom view and the magnifier.
#include "app/PointerShapes.h"
#include "drawing/DrawingState.h"
#include "settings/ProgramSettings.h"
#include "surface/PaletteLink.h"
#include "surface/PictureView.h"
#include "surface/ScreenForm.h"
#include "surface/ViewGeometry.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <cmath>

// Device pixels to Qt's logical units, rounded down. At ratio 1.5, 100 becomes 66; at ratio 2, the
// unset value -1 stays -1 and does not turn into the valid position 0.
int TScreenForm::logicalUnits(int device) const
{
    return int(std::floor(device / devicePixelRatioF()));
}

void TScreenForm::BereichUebernehmen()
{
    // The result is stored even when the points give no area, so a click without a drag replaces
    // an earlier area with the empty one. The panels are refreshed afterwards because they read
    // the stored value.
    m_drawing.Bereich = areaFromPoints(StartX, StartY, AktX, AktY);
    BereichAnzeigen();
}

void TScreenForm::BereichAnzeigen()
{
    const gdi::Rect b = m_drawing.Bereich;
    // In the zoom view the area stays stored and only its panels go: the positions below use
    // picture pixels without zoom factor or offset.
    const bool show = BereichGueltig(b) && m_drawing.Werkzeug != Tool::ZoomView;
    if (show) {
        const qreal ratio = devicePixelRatioF();
        auto place = [ratio](QWidget* w, int left, int top, int width, int height) {
            // Rounding outwards keeps a line of one device pixel visible. At ratio 2, left 101 and
            // width 1 become 50.5 and 0.5, and the aligned rectangle is one unit wide at 50.
            w->setGeometry(QRectF(left / ratio, top / ratio, width / ratio, height / ratio).toAlignedRect());
        };
        place(BereichX1Pan, b.Left, b.Top, 1, b.height());
        place(BereichY1Pan, b.Left, b.Top, b.width(), 1);
        // Right and Bottom are exclusive, so the far lines lie one pixel before them, on the last
        // pixels inside.
        place(BereichX2Pan, b.Right - 1, b.Top, 1, b.height());
        place(BereichY2Pan, b.Left, b.Bottom - 1, b.width(), 1);
        // The panel's own height is already in logical units, so only the area's corner is
        // converted.
        BereichInfoPan->move(logicalUnits(b.Left), logicalUnits(b.Top) - BereichInfoPan->height());
        BereichInfoPan->setText(areaInfoText(b));
    }
    // Runs in both cases, so an area that is no longer shown loses its panels too. The cast gives
    // the braced list one element type.
    for (QWidget* w :
        { BereichX1Pan, BereichY1Pan, BereichX2Pan, BereichY2Pan, static_cast<QWidget*>(BereichInfoPan) })
        w->setVisible(show);
}

namespace {

// The read-out panels get out of the pointer's way, jumping between the two top corners.
void dodge(QLabel* panel, int pointerX, int pointerY, int viewWidth)
{
    // Widget positions and sizes are logical units, so the pointer and the view width must be
    // passed in the same units.
    panel->move(
        dodgePanel(pointerX, pointerY, panel->x(), panel->y(), panel->width(), panel->height(), viewWidth),
        panel->y());
}

} // namespace

void TScreenForm::KoordinatenAnzeigen()
{
    FadenkreuzInfoPan->setText(coordinatesText(AktX, AktY, StartX, StartY));
    // An unset point would count as lying on a panel at its corner (-1, -1) and make it jump. The
    // text is set before this test, so that it is emptied when the pointer is gone.
    if (AktX >= 0 && AktY >= 0)
        dodge(FadenkreuzInfoPan, logicalUnits(AktX), logicalUnits(AktY), Img1->width());
}

void TScreenForm::ZoomVerschieben(float offH, float offV)
{
    // The limits come from m_drawing.ZoomFaktor and not from the scale set on Img2, so both must
    // already agree when this is called.
    const ZoomOffsets o = clampZoomOffsets(offH, offV, m_drawing.ZoomFaktor, Img2->deviceWidth(),
        Img2->deviceHeight(), Img2->Bitmap.width(), Img2->Bitmap.height());
    Img2->setOffsets(o.horz, o.vert);
}

void TScreenForm::ZoomInfoAnzeigen()
{
    ZoomPanZoomLab->setText(zoomPercentText(m_drawing.ZoomFaktor));
    const bool hasPoint = AktX >= 0 && AktY >= 0;
    // Stays at (-1, -1) without a pointer point.
    gdi::Point pixel { -1, -1 };
    if (hasPoint) {
        pixel = picturePointUnder(AktX, AktY, Img2->OffsetHorz(), Img2->OffsetVert(), m_drawing.ZoomFaktor);
        ZoomPanXLab->setText(QString::number(pixel.x));
        ZoomPanYLab->setText(QString::number(pixel.y));
        dodge(ZoomInfoPan, logicalUnits(AktX), logicalUnits(AktY), Img2->width());
    } else {
        ZoomPanXLab->clear();
        ZoomPanYLab->clear();
    }
    ZoomPanKlammern->setVisible(hasPoint);
    QPalette colours = ZoomPanColLab2->palette();
    // The point may lie beside the picture, so the pixel is checked against the bitmap before it
    // is read. Outside, the sample turns white but Zeigerfarbe keeps its last colour.
    if (hasPoint && pixel.x >= 0 && pixel.y >= 0 && pixel.x < Zeichenbitmap.width()
        && pixel.y < Zeichenbitmap.height()) {
        Zeigerfarbe = Zeichenbitmap.pixel(pixel.x, pixel.y);
        ZoomPanColLab->setText(colourText(Zeigerfarbe));
        colours.setColor(QPalette::Window, gdi::toQColor(Zeigerfarbe));
    } else {
        ZoomPanColLab->clear();
        colours.setColor(QPalette::Window, Qt::white);
    }
    ZoomPanColLab2->setPalette(colours);
}

void TScreenForm::showZoomView(float x, float y)
{
    LupenLayer->Visible = false;
    Img2->setScaleMode(gdi::smScale);
    Img2->setScale(m_drawing.ZoomFaktor);
    Img2->setBitmapAlign(gdi::baCustom);
    // These offsets need no clamping for a picture as large as the view: with factor 1 or more and
    // x from 0 to the view width, (1 - factor) * x lies between (1 - factor) * width and 0, the
    // same range that clampZoomOffsets allows.
    const ZoomOffsets o = zoomEntryOffsets(x, y, m_drawing.ZoomFaktor);
    Img2->setOffsets(o.horz, o.vert);
    Img2->Bitmap = Zeichenbitmap;
}

void TScreenForm::zoomViewTo(float x, float y, float factor)
{
    // Must come before setScale, because the picture point is worked out from the old scale and
    // the old offsets.
    const ZoomOffsets o = zoomAboutPoint(x, y, Img2->OffsetHorz(), Img2->OffsetVert(), Img2->Scale(), factor);
    Img2->setScale(factor);
    // This clamps with m_drawing.ZoomFaktor, so the caller has to store the new factor there
    // first. The read-out follows last, as it derives its pixel from the offsets set here.
    ZoomVerschieben(o.horz, o.vert);
    ZoomInfoAnzeigen();
}

void TScreenForm::showMagnifierView()
{
    // At scale 1 from the top-left corner a view pixel is a picture pixel, which lets LupeZeichnen
    // use the pointer position directly as a place in the picture.
    Img2->setScaleMode(gdi::smNormal);
    Img2->setScale(1.0f);
    Img2->setBitmapAlign(gdi::baTopLeft);
    Img2->Bitmap = Zeichenbitmap;
}

void TScreenForm::zoomViewStep(TShiftState shift)
{
    const bool pointerShown = m_settings.MauszeigerMode != PointerMode::Hidden;
    // Shift is tested before the button, so holding both shows the pipette and does not drag the
    // picture.
    if (shift & ssShift) {
        if (pointerShown)
            Img2->setCursor(pointerShape(PipettePointer));
    } else if (shift & ssLeft) {
        // A drag without an anchor starts at the pointer, so its first step moves by 0 and the
        // picture does not jump.
        if (StartX < 0 || StartY < 0) {
            StartX = AktX;
            StartY = AktY;
        }
        if (pointerShown)
            Img2->setCursor(pointerShape(HandPointer));
        ZoomVerschieben(Img2->OffsetHorz() + float(AktX - StartX), Img2->OffsetVert() + float(AktY - StartY));
        // The anchor follows the pointer, so each step adds only the newest movement: from 100 to
        // 103 and on to 105 shifts by 3 and then by 2. It follows even when the offsets were held
        // at a limit, so dragging back takes effect at once.
        StartX = AktX;
        StartY = AktY;
    } else if (pointerShown) {
        Img2->setCursor(Qt::ArrowCursor);
    }
    ZoomInfoAnzeigen();
}

void TScreenForm::LupeZeichnen()
{
    // magnifierGeometry needs a set pointer point and does not check for it.
    if (AktX < 0 || AktY < 0 || m_palette.firstActivationPending())
        return;
    const int f = m_drawing.LupenFaktor;
    const MagnifierRects g
        = magnifierGeometry(AktX, AktY, m_drawing.Strichdicke, f, Img2->deviceWidth(), Img2->deviceHeight());
    const MagnifierSize size = magnifierSize(m_drawing.Strichdicke);
    // The old place and size have to be taken before the layer changes. Repainting joins them with
    // the new ones, otherwise the magnifier would leave its old image behind.
    const QRectF before(
        LupenLayer->Location, QSizeF(LupenLayer->Bitmap.width(), LupenLayer->Bitmap.height()));
    LupenLayer->Location = QPointF(g.left, g.top);
    gdi::Bitmap& lens = LupenLayer->Bitmap;
    // Only a changed stroke width changes the size, so plain pointer movement reuses the bitmap.
    if (lens.width() != size.w || lens.height() != size.h)
        lens.setSize(size.w, size.h);
    lens.fill(0xFFFFFF);
    gdi::Canvas canvas(lens);
    canvas.StretchBlt({ 0, 0, size.w, size.h }, Img2->Bitmap, g.pictureArea);
    canvas.setPen(0x000000, 1);
    canvas.setRasterOp(gdi::R2_COPYPEN);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    canvas.Rectangle(0, 0, size.w, size.h);
    // Inverting keeps the cross visible on light and dark pictures. Both lines pass through the
    // centre, which is inverted twice and so shows its own colour.
    canvas.setRasterOp(gdi::R2_NOT);
    canvas.MoveTo(g.crossX - 8, g.crossY);
    canvas.LineTo(g.crossX + 9, g.crossY);
    canvas.MoveTo(g.crossX, g.crossY - 8);
    canvas.LineTo(g.crossX, g.crossY + 9);
    // The corner text on its light grey ground.
    const QString text = QStringLiteral(" %1% ").arg(f * 100);
    canvas.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const gdi::TextSize feld = canvas.textExtent(text);
    canvas.setPen(0xEEEEEE, 1);
    // Without going back to copying, the grey ground would invert the picture instead of covering
    // it. It starts at (1, 1), inside the black border.
    canvas.setRasterOp(gdi::R2_COPYPEN);
    canvas.setBrush(gdi::BrushStyle::Solid, 0xEEEEEE);
    canvas.Rectangle(1, 1, 1 + feld.width, 1 + feld.height);
    canvas.setFontColor(0x000000);
    canvas.setTextAlign(gdi::TextAlign::LeftTop);
    canvas.TextOut(1, 1, text);
    LupenLayer->Visible = true;
    Img2->changed(before.united(QRectF(LupenLayer->Location, QSizeF(size.w, size.h))));
}

void TScreenForm::MausradNachricht(int direction)
{
    QWidget* active = QApplication::activeWindow();
    // The wheel filter reports turns from the whole application, so this test is what limits
    // zooming to times when this window or the palette is active.
    if (!m_settings.MausradZoom || (active != this && !m_palette.paletteActive()))
        return;
    // The wheel zooms about the pointer point.
    m_palette.zoomStep(direction, float(AktX), float(AktY));
}

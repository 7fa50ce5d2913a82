// The surface's side of the area selection, the zoom view and the magnifier.
#include "app/Zeiger.h"
#include "drawing/DrawingState.h"
#include "settings/Einstellungswerte.h"
#include "surface/PaletteLink.h"
#include "surface/PictureView.h"
#include "surface/ScreenForm.h"
#include "surface/ViewGeometry.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <cmath>

int TScreenForm::logisch(int geraet) const
{
    return int(std::floor(geraet / devicePixelRatioF()));
}

void TScreenForm::BereichUebernehmen()
{
    m_drawing.Bereich = BereichAusPunkten(StartX, StartY, AktX, AktY);
    BereichAnzeigen();
}

void TScreenForm::BereichAnzeigen()
{
    const gdi::Rect b = m_drawing.Bereich;
    const bool zeigen = BereichGueltig(b) && m_drawing.Werkzeug != Tool::ZoomView;
    if (zeigen) {
        const qreal ratio = devicePixelRatioF();
        auto platzieren = [ratio](QWidget* w, int left, int top, int width, int height) {
            w->setGeometry(QRectF(left / ratio, top / ratio, width / ratio, height / ratio).toAlignedRect());
        };
        platzieren(BereichX1Pan, b.Left, b.Top, 1, b.height());
        platzieren(BereichY1Pan, b.Left, b.Top, b.width(), 1);
        platzieren(BereichX2Pan, b.Right - 1, b.Top, 1, b.height());
        platzieren(BereichY2Pan, b.Left, b.Bottom - 1, b.width(), 1);
        BereichInfoPan->move(logisch(b.Left), logisch(b.Top) - BereichInfoPan->height());
        BereichInfoPan->setText(BereichInfoText(b));
    }
    for (QWidget* w :
        { BereichX1Pan, BereichY1Pan, BereichX2Pan, BereichY2Pan, static_cast<QWidget*>(BereichInfoPan) })
        w->setVisible(zeigen);
}

namespace {

// The read-out panels get out of the pointer's way, jumping between the two top corners.
void ausweichen(QLabel* panel, int aktX, int aktY, int viewWidth)
{
    panel->move(
        PanelAusweichen(aktX, aktY, panel->x(), panel->y(), panel->width(), panel->height(), viewWidth),
        panel->y());
}

} // namespace

void TScreenForm::KoordinatenAnzeigen()
{
    FadenkreuzInfoPan->setText(KoordinatenText(AktX, AktY, StartX, StartY));
    if (AktX >= 0 && AktY >= 0)
        ausweichen(FadenkreuzInfoPan, logisch(AktX), logisch(AktY), Img1->width());
}

void TScreenForm::ZoomVerschieben(float offH, float offV)
{
    const ZoomOffsets o = ZoomOffsetsEinpassen(offH, offV, m_drawing.ZoomFaktor, Img2->deviceWidth(),
        Img2->deviceHeight(), Img2->Bitmap.width(), Img2->Bitmap.height());
    Img2->setOffsets(o.horz, o.vert);
}

void TScreenForm::ZoomInfoAnzeigen()
{
    ZoomPanZoomLab->setText(ZoomProzentText(m_drawing.ZoomFaktor));
    const bool punkt = AktX >= 0 && AktY >= 0;
    gdi::Point bild { -1, -1 };
    if (punkt) {
        bild = BildpunktUnter(AktX, AktY, Img2->OffsetHorz(), Img2->OffsetVert(), m_drawing.ZoomFaktor);
        ZoomPanXLab->setText(QString::number(bild.x));
        ZoomPanYLab->setText(QString::number(bild.y));
        ausweichen(ZoomInfoPan, logisch(AktX), logisch(AktY), Img2->width());
    } else {
        ZoomPanXLab->clear();
        ZoomPanYLab->clear();
    }
    ZoomPanKlammern->setVisible(punkt);
    QPalette farben = ZoomPanColLab2->palette();
    if (punkt && bild.x >= 0 && bild.y >= 0 && bild.x < Zeichenbitmap.width()
        && bild.y < Zeichenbitmap.height()) {
        Zeigerfarbe = Zeichenbitmap.pixel(bild.x, bild.y);
        ZoomPanColLab->setText(FarbText(Zeigerfarbe));
        farben.setColor(QPalette::Window, gdi::toQColor(Zeigerfarbe));
    } else {
        ZoomPanColLab->clear();
        farben.setColor(QPalette::Window, Qt::white);
    }
    ZoomPanColLab2->setPalette(farben);
}

void TScreenForm::showZoomView(float x, float y)
{
    LupenLayer->Visible = false;
    Img2->setScaleMode(gdi::smScale);
    Img2->setScale(m_drawing.ZoomFaktor);
    Img2->setBitmapAlign(gdi::baCustom);
    const ZoomOffsets o = ZoomInitOffsets(x, y, m_drawing.ZoomFaktor);
    Img2->setOffsets(o.horz, o.vert);
    Img2->Bitmap = Zeichenbitmap;
}

void TScreenForm::zoomViewTo(float x, float y, float faktor)
{
    const ZoomOffsets o = ZoomUmPunkt(x, y, Img2->OffsetHorz(), Img2->OffsetVert(), Img2->Scale(), faktor);
    Img2->setScale(faktor);
    ZoomVerschieben(o.horz, o.vert);
    ZoomInfoAnzeigen();
}

void TScreenForm::showMagnifierView()
{
    Img2->setScaleMode(gdi::smNormal);
    Img2->setScale(1.0f);
    Img2->setBitmapAlign(gdi::baTopLeft);
    Img2->Bitmap = Zeichenbitmap;
}

void TScreenForm::ZoomSchritt(TShiftState shift)
{
    const bool zeigerSichtbar = MauszeigerMode != 2;
    if (shift & ssShift) {
        if (zeigerSichtbar)
            Img2->setCursor(Zeiger(ZeigerPipette));
    } else if (shift & ssLeft) {
        if (StartX < 0 || StartY < 0) {
            StartX = AktX;
            StartY = AktY;
        }
        if (zeigerSichtbar)
            Img2->setCursor(Zeiger(ZeigerHand));
        ZoomVerschieben(Img2->OffsetHorz() + float(AktX - StartX), Img2->OffsetVert() + float(AktY - StartY));
        StartX = AktX;
        StartY = AktY;
    } else if (zeigerSichtbar) {
        Img2->setCursor(Qt::ArrowCursor);
    }
    ZoomInfoAnzeigen();
}

void TScreenForm::LupeZeichnen()
{
    if (AktX < 0 || AktY < 0 || m_palette.firstActivationPending())
        return;
    const int f = m_drawing.LupenFaktor;
    const LupenRechtecke g
        = LupenGeometrie(AktX, AktY, m_drawing.Strichdicke, f, Img2->deviceWidth(), Img2->deviceHeight());
    const Lupengroesse groesse = LupenGroesse(m_drawing.Strichdicke);
    const QRectF vorher(
        LupenLayer->Location, QSizeF(LupenLayer->Bitmap.width(), LupenLayer->Bitmap.height()));
    LupenLayer->Location = QPointF(g.left, g.top);
    gdi::Bitmap& lupe = LupenLayer->Bitmap;
    if (lupe.width() != groesse.w || lupe.height() != groesse.h)
        lupe.setSize(groesse.w, groesse.h);
    lupe.fill(0xFFFFFF);
    gdi::Canvas canvas(lupe);
    canvas.StretchBlt({ 0, 0, groesse.w, groesse.h }, Img2->Bitmap, g.bildbereich);
    canvas.setPen(0x000000, 1);
    canvas.setRasterOp(gdi::R2_COPYPEN);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    canvas.Rectangle(0, 0, groesse.w, groesse.h);
    canvas.setRasterOp(gdi::R2_NOT);
    canvas.MoveTo(g.kreuzX - 8, g.kreuzY);
    canvas.LineTo(g.kreuzX + 9, g.kreuzY);
    canvas.MoveTo(g.kreuzX, g.kreuzY - 8);
    canvas.LineTo(g.kreuzX, g.kreuzY + 9);
    // The corner text on its light grey ground.
    const QString text = QStringLiteral(" %1% ").arg(f * 100);
    canvas.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const gdi::TextSize feld = canvas.textExtent(text);
    canvas.setPen(0xEEEEEE, 1);
    canvas.setRasterOp(gdi::R2_COPYPEN);
    canvas.setBrush(gdi::BrushStyle::Solid, 0xEEEEEE);
    canvas.Rectangle(1, 1, 1 + feld.width, 1 + feld.height);
    canvas.setFontColor(0x000000);
    canvas.setTextAlign(gdi::TextAlign::LeftTop);
    canvas.TextOut(1, 1, text);
    LupenLayer->Visible = true;
    Img2->changed(vorher.united(QRectF(LupenLayer->Location, QSizeF(groesse.w, groesse.h))));
}

void TScreenForm::MausradNachricht(int direction)
{
    QWidget* aktiv = QApplication::activeWindow();
    if (!MausradZoom || (aktiv != this && !m_palette.paletteActive()))
        return;
    // The wheel zooms about the pointer point.
    m_palette.zoomStep(direction, float(AktX), float(AktY));
}

// Entering, stepping and leaving the zoom view, and the magnifier command.
#include "app/Forms.h"
#include "palette/Befehle.h"
#include "palette/Bildschirmaufnahme.h"
#include "palette/DrawingTables.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"
#include "surface/ViewGeometry.h"

#include <QAction>

namespace {

// The buttons and keys zoom about the centre of the screen, which the surface
// covers. It is the screen's and not the surface's own size: a zoom view
// restored at start-up comes before the surface was ever shown and sized.
QPointF bildschirmmitte()
{
    const QSize groesse = PrimaerbildschirmGroesse();
    return {groesse.width() / 2.0, groesse.height() / 2.0};
}

} // namespace

void TToolForm::ZoomInit(float x, float y)
{
    // The zoom view is no drawing tool: no tool button stays down.
    ToolBar1->WerkzeugeFreigeben();
    PopupMenu1Popup();
    ScreenForm->StartX = ScreenForm->StartY = -1;
    PopupMenu1->Item(QStringLiteral("Zoom1"))->setChecked(true);
    if (Werkzeug != Tool::ZoomView)
        WerkzeugVorZoom = Werkzeug;
    Werkzeug = Tool::ZoomView;
    ZoomStufe = 2;
    ZoomFaktor = float(Zoomfaktoren[2]);
    ScreenForm->LupenLayer->Visible = false;
    gdi::TImage32* ansicht = ScreenForm->Img2;
    ansicht->setScaleMode(gdi::smScale);
    ansicht->setScale(ZoomFaktor);
    ansicht->setBitmapAlign(gdi::baCustom);
    const ZoomOffsets o = ZoomInitOffsets(x, y, ZoomFaktor);
    ansicht->setOffsets(o.horz, o.vert);
    ansicht->Bitmap = ScreenForm->Zeichenbitmap;
    WerkzeugAnwenden();
    // The wheel zooms on around the pointer, which the clean-up would forget.
    const int aktX = ScreenForm->AktX;
    const int aktY = ScreenForm->AktY;
    ZeigerAusblenden();
    ScreenForm->AktX = aktX;
    ScreenForm->AktY = aktY;
}

void TToolForm::ZoomSetzen(float x, float y, float faktor)
{
    ZoomFaktor = faktor;
    gdi::TImage32* ansicht = ScreenForm->Img2;
    const ZoomOffsets o = ZoomUmPunkt(x, y, ansicht->OffsetHorz(), ansicht->OffsetVert(), ansicht->Scale(), faktor);
    ansicht->setScale(faktor);
    ScreenForm->ZoomVerschieben(o.horz, o.vert);
    ScreenForm->ZoomInfoAnzeigen();
    if (faktor == 1.0f && WerkzeugVorZoom != Tool::ZoomView) {
        Werkzeug = WerkzeugVorZoom;
        ScreenForm->AktX = ScreenForm->AktY = -1;
        AuswahlAnwenden();
        ZeigerAusblenden();
        WerkzeugAnwenden();
    }
}

void TToolForm::ZoomInBtnClick()
{
    ToolBar1->WerkzeugeFreigeben();
    const QPointF mitte = bildschirmmitte();
    if (Werkzeug != Tool::ZoomView) {
        ZoomInit(float(mitte.x()), float(mitte.y()));
        return;
    }
    ZoomStufe = std::min(ZoomStufe + 1, 8);
    ZoomSetzen(float(mitte.x()), float(mitte.y()), float(Zoomfaktoren[std::size_t(ZoomStufe)]));
}

void TToolForm::ZoomOutBtnClick()
{
    if (Werkzeug != Tool::ZoomView)
        return;
    const QPointF mitte = bildschirmmitte();
    ZoomStufe = std::max(ZoomStufe - 1, 1);
    ZoomSetzen(float(mitte.x()), float(mitte.y()), float(Zoomfaktoren[std::size_t(ZoomStufe)]));
}

void TToolForm::LupeBtnClick()
{
    const Befehlseintrag* eintrag = Auswahlbefehl(Befehl::Werkzeug, Tool::Magnifier);
    AuswahlZeigen(*eintrag);
    ScreenForm->RueckmeldungAbnehmen();
    Werkzeug = Tool::Magnifier;
    LupenFaktor = 2;
    gdi::TImage32* ansicht = ScreenForm->Img2;
    ansicht->setScaleMode(gdi::smNormal);
    ansicht->setScale(1.0f);
    ansicht->setBitmapAlign(gdi::baTopLeft);
    ansicht->Bitmap = ScreenForm->Zeichenbitmap;
    WerkzeugAnwenden();
}

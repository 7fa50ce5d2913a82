// The width, colour and tool commands, undo and clear.
#include "app/Forms.h"
#include "palette/Befehle.h"
#include "palette/DrawingTables.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "palette/ToolForm.h"
#include "settings/Einstellungswerte.h"
#include "surface/PictureView.h"
#include "surface/ScreenForm.h"
#include "surface/ViewGeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

void TToolForm::BefehlAusfuehren(const Befehlseintrag& eintrag)
{
    switch (eintrag.befehl) {
    case Befehl::StartFertig:
        StartFertigBtnClick();
        break;
    case Befehl::Dicke:
        DickeBtnClick(eintrag.wert);
        break;
    case Befehl::Farbe:
        FarbBtnClick(eintrag.wert);
        break;
    case Befehl::Werkzeug:
        WerkzeugWaehlen(eintrag.wert);
        break;
    case Befehl::Hineinzoomen:
        ZoomInBtnClick();
        break;
    case Befehl::Herauszoomen:
        ZoomOutBtnClick();
        break;
    case Befehl::Rueckgaengig:
        RueckgaengigBtnClick();
        break;
    case Befehl::AllesLoeschen:
        ClearBtnClick();
        break;
    case Befehl::Speichern:
        SaveBtnClick();
        break;
    case Befehl::Zwischenablage:
        ClipBtnClick();
        break;
    case Befehl::Drucken:
        DruckBtnClick();
        break;
    case Befehl::Info:
        InfoBtnClick();
        break;
    case Befehl::Trenner:
    case Befehl::Untermenue:
        break;
    }
}

void TToolForm::AuswahlZeigen(const Befehlseintrag& eintrag)
{
    if (QToolButton* button = eintrag.button ? ToolBar1->Button(QString::fromLatin1(eintrag.button)) : nullptr)
        button->setChecked(true);
    if (QAction* item = PopupMenu1->Item(QString::fromLatin1(eintrag.menuItem)))
        item->setChecked(true);
}

void TToolForm::DickeBtnClick(int stiftdickeMode)
{
    const Befehlseintrag* eintrag = Auswahlbefehl(Befehl::Dicke, stiftdickeMode);
    if (!eintrag)
        return;
    AuswahlZeigen(*eintrag);
    // A command from the keyboard finds the old feedback still on the picture;
    // it comes off in its own shape before the new one is drawn.
    ScreenForm->RueckmeldungAbnehmen();
    StiftdickeMode = stiftdickeMode;
    Strichdicke = Strichdicken[std::size_t(stiftdickeMode)];
    WerkzeugAnwenden();
}

void TToolForm::FarbBtnClick(int farbMode)
{
    const Befehlseintrag* eintrag = Auswahlbefehl(Befehl::Farbe, farbMode);
    const ColourCode* code = findColourCode(farbMode);
    if (!eintrag || !code)
        return;
    AuswahlZeigen(*eintrag);
    FarbMode = farbMode;
    Farbe = Farbtabelle[std::size_t(code->colourIndex)];
    StiftModus = code->penMode;
    TextFarbeNachfuehren();
}

void TToolForm::WerkzeugBtnClick(int werkzeug)
{
    const Befehlseintrag* eintrag = Auswahlbefehl(Befehl::Werkzeug, werkzeug);
    if (!eintrag)
        return;
    AuswahlZeigen(*eintrag);
    ScreenForm->RueckmeldungAbnehmen();
    Werkzeug = werkzeug;
    WerkzeugAnwenden();
}

void TToolForm::WerkzeugWaehlen(int werkzeug)
{
    switch (werkzeug) {
    case Tool::Area:
        BereichBtnClick();
        break;
    case Tool::Magnifier:
        LupeBtnClick();
        break;
    case Tool::ZoomView:
        ZoomInBtnClick();
        break;
    default:
        WerkzeugBtnClick(werkzeug);
        break;
    }
}

void TToolForm::BereichBtnClick()
{
    WerkzeugBtnClick(Tool::Area);
    // Sets the info panels for the area tool at once.
    ZeigerAusblenden();
}

void TToolForm::TextFarbeNachfuehren()
{
    if (Werkzeug != Tool::Text || !ScreenForm->isVisible())
        return;
    QPalette farben = ScreenForm->Edit1->palette();
    farben.setColor(QPalette::Text, QColor(int(Farbe & 0xFF), int((Farbe >> 8) & 0xFF), int((Farbe >> 16) & 0xFF)));
    ScreenForm->Edit1->setPalette(farben);
    if (ScreenForm->Edit1->isVisible())
        ScreenForm->Edit1->setFocus();
}

void TToolForm::WerkzeugAnwenden()
{
    ScreenForm->BereichAnzeigen();
    ScreenForm->MauszeigerAnpassen();
    ScreenForm->Img2->setVisible(Werkzeug == Tool::Magnifier || Werkzeug == Tool::ZoomView);
    ScreenForm->TextSchriftAnpassen();
    const QPoint zeiger = ScreenForm->Zeigerposition();
    ScreenForm->WerkzeugAktion(0, zeiger.x(), zeiger.y());
}

void TToolForm::AuswahlAnwenden()
{
    ScreenForm->MauszeigerAnpassen();
    DickeBtnClick(StiftdickeMode);
    // A stored 5 is the last transparent colour.
    FarbBtnClick(FarbMode == 5 ? 4 : FarbMode);
    if (Werkzeug == Tool::ZoomView) {
        // The zoom view comes back afresh, returning to the pen. Its pointer
        // point goes first: the zoom view has no feedback on the picture, and
        // the pen, taking its circle off there, would draw one instead.
        ScreenForm->RueckmeldungAbnehmen();
        Werkzeug = Tool::Pen;
        ZoomInBtnClick();
    } else if (Werkzeug >= Tool::Pen && Werkzeug <= Tool::Magnifier) {
        WerkzeugWaehlen(Werkzeug);
    }
}

void TToolForm::ZeigerAusblenden()
{
    if (Werkzeug == Tool::Text && ScreenForm->Edit1->isVisible()) {
        ScreenForm->TextUebernehmen();
        ScreenForm->TextCursorZeichnen();
    }
    ScreenForm->FadenkreuzInfoPan->setVisible(Werkzeug == Tool::Area);
    ScreenForm->ZoomInfoPan->setVisible(Werkzeug == Tool::ZoomView);
    ScreenForm->BereichInfoPan->setVisible(Werkzeug == Tool::Area && BereichGueltig(Bereich));
    ScreenForm->WerkzeugAktion(0, -1, -1);
}

void TToolForm::RueckgaengigBtnClick()
{
    ScreenForm->AktX = ScreenForm->VorigesAktX;
    ScreenForm->AktY = ScreenForm->VorigesAktY;
    ScreenForm->StartX = ScreenForm->VorigesStartX;
    ScreenForm->StartY = ScreenForm->VorigesStartY;
    Bereich = VorigerBereich;
    ScreenForm->ZeichenbitmapSetzen(UndoBmp);
    Werkzeug = VorigesWerkzeug;
    // The restored picture shows the feedback of the press in the width of that
    // moment; take it off with that width before the current one is applied.
    const int strichdicke = Strichdicke;
    Strichdicke = VorigeStrichdicke;
    ScreenForm->RueckmeldungAbnehmen();
    Strichdicke = strichdicke;
    AuswahlAnwenden();
    ScreenForm->BereichAnzeigen();
    ZeigerAusblenden();
}

void TToolForm::ClearBtnClick()
{
    ScreenForm->AktX = ScreenForm->AktY = ScreenForm->StartX = ScreenForm->StartY = -1;
    ScreenForm->ZeichenbitmapSetzen(OrigBmp);
    if (Werkzeug == Tool::ZoomView) {
        ZoomStufe = 1;
        ZoomSetzen(0, 0, float(Zoomfaktoren[1]));
    } else if (Werkzeug == Tool::Magnifier) {
        LupeBtnClick();
    }
}

// The width, colour and tool commands, undo and clear.
#include "palette/Befehle.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "palette/ToolForm.h"
#include "settings/Einstellungswerte.h"
#include "surface/Surface.h"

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
    m_surface->takeFeedbackOff();
    StiftdickeMode = stiftdickeMode;
    drawing.Strichdicke = Strichdicken[std::size_t(stiftdickeMode)];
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
    drawing.Farbe = Farbtabelle[std::size_t(code->colourIndex)];
    drawing.StiftModus = code->penMode;
    TextFarbeNachfuehren();
}

void TToolForm::WerkzeugBtnClick(int werkzeug)
{
    const Befehlseintrag* eintrag = Auswahlbefehl(Befehl::Werkzeug, werkzeug);
    if (!eintrag)
        return;
    AuswahlZeigen(*eintrag);
    m_surface->takeFeedbackOff();
    drawing.Werkzeug = werkzeug;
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
    if (drawing.Werkzeug == Tool::Text && m_surface->shown())
        m_surface->recolourText();
}

void TToolForm::WerkzeugAnwenden()
{
    m_surface->applyTool();
}

void TToolForm::AuswahlAnwenden()
{
    m_surface->MauszeigerAnpassen();
    DickeBtnClick(StiftdickeMode);
    // A stored 5 is the last transparent colour.
    FarbBtnClick(FarbMode == 5 ? 4 : FarbMode);
    if (drawing.Werkzeug == Tool::ZoomView) {
        // The zoom view comes back afresh, returning to the pen. Its pointer
        // point goes first: the zoom view has no feedback on the picture, and
        // the pen, taking its circle off there, would draw one instead.
        m_surface->takeFeedbackOff();
        drawing.Werkzeug = Tool::Pen;
        ZoomInBtnClick();
    } else if (drawing.Werkzeug >= Tool::Pen && drawing.Werkzeug <= Tool::Magnifier) {
        WerkzeugWaehlen(drawing.Werkzeug);
    }
}

void TToolForm::ZeigerAusblenden()
{
    m_surface->hidePointer(false);
}

void TToolForm::RueckgaengigBtnClick()
{
    m_surface->restoreUndo();
    // The width command among them brings the current width back.
    AuswahlAnwenden();
    m_surface->BereichAnzeigen();
    ZeigerAusblenden();
}

void TToolForm::ClearBtnClick()
{
    m_surface->unsetPoints();
    m_surface->setPicture(drawing.OrigBmp);
    if (drawing.Werkzeug == Tool::ZoomView) {
        drawing.ZoomStufe = 1;
        ZoomSetzen(0, 0, float(Zoomfaktoren[1]));
    } else if (drawing.Werkzeug == Tool::Magnifier) {
        LupeBtnClick();
    }
}

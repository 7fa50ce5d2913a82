// The width, colour and tool commands, undo and clear.
#include "palette/Befehle.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "palette/ToolForm.h"
#include "surface/Surface.h"

#include <QToolButton>

void TToolForm::BefehlAusfuehren(const Befehlseintrag& entry)
{
    switch (entry.befehl) {
    case Befehl::StartFertig:
        StartFertigBtnClick();
        break;
    case Befehl::Dicke:
        selectWidth(entry.wert);
        break;
    case Befehl::Farbe:
        selectColour(entry.wert);
        break;
    case Befehl::Werkzeug:
        runToolCommand(entry.wert);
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

void TToolForm::showSelection(const Befehlseintrag& entry)
{
    if (QToolButton* button = entry.button ? ToolBar1->Button(QString::fromLatin1(entry.button)) : nullptr)
        button->setChecked(true);
    if (QAction* item = PopupMenu1->Item(QString::fromLatin1(entry.menuItem)))
        item->setChecked(true);
}

void TToolForm::selectWidth(int widthCode)
{
    const Befehlseintrag* entry = Auswahlbefehl(Befehl::Dicke, widthCode);
    if (!entry)
        return;
    showSelection(*entry);
    // A command from the keyboard finds the old feedback still on the picture;
    // it comes off in its own shape before the new one is drawn.
    m_surface->takeFeedbackOff();
    settings.StiftdickeMode = widthCode;
    drawing.Strichdicke = Strichdicken[std::size_t(widthCode)];
    WerkzeugAnwenden();
}

void TToolForm::selectColour(int colourCode)
{
    const Befehlseintrag* entry = Auswahlbefehl(Befehl::Farbe, colourCode);
    const ColourCode* code = findColourCode(colourCode);
    if (!entry || !code)
        return;
    showSelection(*entry);
    settings.FarbMode = colourCode;
    drawing.Farbe = Farbtabelle[std::size_t(code->colourIndex)];
    drawing.StiftModus = code->penMode;
    TextFarbeNachfuehren();
}

void TToolForm::selectTool(int toolCode)
{
    const Befehlseintrag* entry = Auswahlbefehl(Befehl::Werkzeug, toolCode);
    if (!entry)
        return;
    showSelection(*entry);
    m_surface->takeFeedbackOff();
    drawing.Werkzeug = toolCode;
    WerkzeugAnwenden();
}

void TToolForm::runToolCommand(int toolCode)
{
    switch (toolCode) {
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
        selectTool(toolCode);
        break;
    }
}

void TToolForm::BereichBtnClick()
{
    selectTool(Tool::Area);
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
    selectWidth(settings.StiftdickeMode);
    // A stored 5 is the last transparent colour.
    selectColour(settings.FarbMode == 5 ? 4 : settings.FarbMode);
    if (drawing.Werkzeug == Tool::ZoomView) {
        // The zoom view comes back afresh, returning to the pen. Its pointer
        // point goes first: the zoom view has no feedback on the picture, and
        // the pen, taking its circle off there, would draw one instead.
        m_surface->takeFeedbackOff();
        drawing.Werkzeug = Tool::Pen;
        ZoomInBtnClick();
    } else if (drawing.Werkzeug >= Tool::Pen && drawing.Werkzeug <= Tool::Magnifier) {
        runToolCommand(drawing.Werkzeug);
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

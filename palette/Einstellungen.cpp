// Reading the settings at the first activation and writing them at the end.
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "controls/TNumEditQ.h"
#include "drawing/WindowSystem.h"
#include "output/DruckForm.h"
#include "palette/ToolForm.h"
#include "settings/Einstellungsspeicher.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <cstdio>

namespace {

struct Druckfeld {
    TNumEditQ* TDruckForm::*feld;
    std::optional<double> Einstellungen::*wert;
};

constexpr Druckfeld druckfelder[] = {
    { &TDruckForm::LiRandEdit, &Einstellungen::DruckenLiRand },
    { &TDruckForm::ObRandEdit, &Einstellungen::DruckenObRand },
    { &TDruckForm::BreiteEdit, &Einstellungen::DruckenBreite },
    { &TDruckForm::HoeheEdit, &Einstellungen::DruckenHoehe },
};

// Long enough to read the message twice; short enough that an end nobody
// watches does not wait long.
constexpr std::chrono::minutes writeFailureShownFor { 1 };

} // namespace

void TToolForm::EinstellungenLaden()
{
    // A value missing from the file keeps the current one; a print field has
    // none to keep: it is set only from the file and otherwise keeps its text.
    Einstellungen defaults = storedSettings();
    for (const Druckfeld& f : druckfelder)
        defaults.*(f.wert) = std::nullopt;

    const Einstellungen values = EinstellungenLesen(defaults);
    settings = values;
    drawing.Werkzeug = values.WerkzeugMode;
    for (const Druckfeld& f : druckfelder) {
        if (const std::optional<double>& wert = values.*(f.wert))
            (DruckForm->*(f.feld))->WertSetzen(*wert);
    }
    DruckForm->SeitRatio->setChecked(values.DruckenSeitRatio);
    m_readPosition = QPoint(values.WinPosLeft, values.WinPosTop);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(PalettenpositionBegrenzen(values.WinPosLeft, values.WinPosTop, screen->geometry().width(),
            screen->geometry().height(), frameGeometry().width()));
}

void TToolForm::EinstellungenSpeichern()
{
    // A failed write must not keep the program from ending; the user hears of
    // it, and when no one is there to read it, the box goes by itself and the
    // line on stderr stays in the session's log.
    const SaveResult result = writeSettings();
    if (result.succeeded())
        return;
    std::fprintf(stderr, "scrawlpad: %s\n", qUtf8Printable(result.message));
    Meldungsdialog(result.message, Meldungsart::Fehler, nullptr, writeFailureShownFor);
}

SaveResult TToolForm::writeSettings() const
{
    return EinstellungenSchreiben(storedSettings());
}

Einstellungen TToolForm::storedSettings() const
{
    Einstellungen values;
    static_cast<ProgramSettings&>(values) = settings;
    values.WerkzeugMode = drawing.Werkzeug;
    values.BereichRectLeft = drawing.Bereich.Left;
    values.BereichRectTop = drawing.Bereich.Top;
    values.BereichRectRight = drawing.Bereich.Right;
    values.BereichRectBottom = drawing.Bereich.Bottom;
    for (const Druckfeld& f : druckfelder)
        values.*(f.wert) = (DruckForm->*(f.feld))->WertLesen();
    values.DruckenSeitRatio = DruckForm->SeitRatio->isChecked();
    const QPoint position = palettePosition();
    values.WinPosLeft = position.x();
    values.WinPosTop = position.y();
    return values;
}

QPoint TToolForm::palettePosition() const
{
    if (m_readPosition && onWayland())
        return *m_readPosition;
    return frameGeometry().topLeft();
}

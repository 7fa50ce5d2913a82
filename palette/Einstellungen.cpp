// Reading the settings at the first activation and writing them at the end.
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "controls/TNumEditQ.h"
#include "output/DruckForm.h"
#include "palette/ToolForm.h"
#include "settings/Einstellungsspeicher.h"
#include "settings/Einstellungswerte.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

namespace {

struct Druckfeld {
    TNumEditQ* TDruckForm::*feld;
    std::optional<double> Einstellungen::*wert;
};

constexpr Druckfeld druckfelder[] = {
    {&TDruckForm::LiRandEdit, &Einstellungen::DruckenLiRand},
    {&TDruckForm::ObRandEdit, &Einstellungen::DruckenObRand},
    {&TDruckForm::BreiteEdit, &Einstellungen::DruckenBreite},
    {&TDruckForm::HoeheEdit, &Einstellungen::DruckenHoehe},
};

} // namespace

void TToolForm::EinstellungenLaden()
{
    Einstellungen vorgaben;
    vorgaben.MauszeigerMode = MauszeigerMode;
    vorgaben.AutoOpen = AutoOpen;
    vorgaben.AutoClose = AutoClose;
    vorgaben.MausradZoom = MausradZoom;
    vorgaben.StiftdickeMode = StiftdickeMode;
    vorgaben.FarbMode = FarbMode;
    vorgaben.WerkzeugMode = drawing.Werkzeug;
    vorgaben.DruckenSeitRatio = DruckForm->SeitRatio->isChecked();
    vorgaben.WinPosLeft = frameGeometry().left();
    vorgaben.WinPosTop = frameGeometry().top();

    const Einstellungen werte = EinstellungenLesen(vorgaben);
    MauszeigerMode = werte.MauszeigerMode;
    AutoOpen = werte.AutoOpen;
    AutoClose = werte.AutoClose;
    MausradZoom = werte.MausradZoom;
    StiftdickeMode = werte.StiftdickeMode;
    FarbMode = werte.FarbMode;
    drawing.Werkzeug = werte.WerkzeugMode;
    for (const Druckfeld& f : druckfelder) {
        if (const std::optional<double>& wert = werte.*(f.wert))
            (DruckForm->*(f.feld))->WertSetzen(*wert);
    }
    DruckForm->SeitRatio->setChecked(werte.DruckenSeitRatio);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(PalettenpositionBegrenzen(werte.WinPosLeft, werte.WinPosTop, screen->geometry().width(),
                                       screen->geometry().height(), frameGeometry().width()));
}

void TToolForm::EinstellungenSpeichern()
{
    // A failed write must not keep the program from ending; the user hears of it.
    const SaveResult ergebnis = writeSettings();
    if (!ergebnis.succeeded())
        Meldungsdialog(ergebnis.message, Meldungsart::Fehler);
}

SaveResult TToolForm::writeSettings() const
{
    Einstellungen werte;
    werte.MauszeigerMode = MauszeigerMode;
    werte.AutoOpen = AutoOpen;
    werte.AutoClose = AutoClose;
    werte.MausradZoom = MausradZoom;
    werte.StiftdickeMode = StiftdickeMode;
    werte.FarbMode = FarbMode;
    werte.WerkzeugMode = drawing.Werkzeug;
    werte.BereichRectLeft = drawing.Bereich.Left;
    werte.BereichRectTop = drawing.Bereich.Top;
    werte.BereichRectRight = drawing.Bereich.Right;
    werte.BereichRectBottom = drawing.Bereich.Bottom;
    for (const Druckfeld& f : druckfelder)
        werte.*(f.wert) = (DruckForm->*(f.feld))->WertLesen();
    werte.DruckenSeitRatio = DruckForm->SeitRatio->isChecked();
    werte.WinPosLeft = frameGeometry().left();
    werte.WinPosTop = frameGeometry().top();
    return EinstellungenSchreiben(werte);
}

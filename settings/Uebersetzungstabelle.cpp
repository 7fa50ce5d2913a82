#include "settings/Uebersetzungstabelle.h"

#include "settings/Uebersetzungsdatei.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTextDocument>

namespace {

constexpr Uebersetzungsziel keinZiel { Zielart::Menuepunkt, nullptr };

// Start/Fertig: an entry of the palette's caption or hint table.
constexpr Uebersetzungseintrag tabelle(const char* schluessel, const char* name, int index)
{
    return { schluessel, "ToolForm", { Zielart::Tabelleneintrag, name, index }, keinZiel, "", "" };
}

// A palette command: the menu item's caption and the toolbar button's hint,
// either of them possibly absent.
constexpr Uebersetzungseintrag befehl(const char* schluessel, const char* menuItem, const char* button)
{
    const Uebersetzungsziel knopf = button ? Uebersetzungsziel { Zielart::Hinweis, button } : keinZiel;
    if (!menuItem)
        return { schluessel, "ToolForm", knopf, keinZiel, "", "" };
    return { schluessel, "ToolForm", { Zielart::Menuepunkt, menuItem }, knopf, "", "" };
}

constexpr Uebersetzungseintrag steuerung(const char* schluessel, const char* form, Zielart art,
    const char* objekt, const char* vor = "", const char* nach = "")
{
    return { schluessel, form, { art, objekt }, keinZiel, vor, nach };
}

// Group boxes carry a blank on either side, as their built-in captions do.
constexpr Uebersetzungseintrag gruppe(const char* schluessel, const char* form, const char* objekt)
{
    return steuerung(schluessel, form, Zielart::Beschriftung, objekt, " ", " ");
}

constexpr Uebersetzungseintrag knopf(const char* schluessel, const char* form, const char* objekt)
{
    return steuerung(schluessel, form, Zielart::Beschriftung, objekt);
}

constexpr Uebersetzungseintrag eintraege[] = {
    // Tool palette.
    tabelle("btn_start", "Beschriftungen", 0),
    tabelle("btn_fertig", "Beschriftungen", 1),
    tabelle("btn_starthint", "Hinweise", 0),
    tabelle("btn_fertighint", "Hinweise", 1),
    befehl("btn_groesse", "Strichdicke1", nullptr),
    befehl("btn_groesse1", nullptr, "Dicke1Btn"),
    befehl("btn_groesse2", nullptr, "Dicke2Btn"),
    befehl("btn_groesse3", nullptr, "Dicke3Btn"),
    befehl("btn_groesse4", nullptr, "Dicke4Btn"),
    befehl("btn_farbe", "Farbe1", nullptr),
    befehl("btn_transrot", "MarkCol1", "MarkCol1Btn"),
    befehl("btn_transgelb", "MarkCol2", "MarkCol2Btn"),
    befehl("btn_transgruen", "MarkCol3", "MarkCol3Btn"),
    befehl("btn_transblau", "MarkCol4", "MarkCol4Btn"),
    befehl("btn_deckrot", "DeckCol1", "DeckCol1Btn"),
    befehl("btn_deckgelb", "DeckCol2", "DeckCol2Btn"),
    befehl("btn_deckgruen", "DeckCol3", "DeckCol3Btn"),
    befehl("btn_deckblau", "DeckCol4", "DeckCol4Btn"),
    befehl("btn_deckweiss", "DeckCol5", "DeckCol5Btn"),
    befehl("btn_deckschwarz", "DeckCol6", "DeckCol6Btn"),
    befehl("btn_stift", "Stift1", "StiftBtn"),
    befehl("btn_radiergummi", "Radiergummi1", "SchwammBtn"),
    befehl("btn_linie", "Linie1", "LinieBtn"),
    befehl("btn_pfeil", "Pfeil1", "PfeilBtn"),
    befehl("btn_doppelpfeil", "DoppelPfeil1", "DoppelpfeilBtn"),
    befehl("btn_rechteck", "Rechteck1", "RechteckBtn"),
    befehl("btn_rechteckgefuellt", "RechteckGefuellt1", "RechteckGefuelltBtn"),
    befehl("btn_ellipse", "Ellipse1", "EllipseBtn"),
    befehl("btn_ellipsegefuellt", "EllipseGefuellt1", "EllipseGefuelltBtn"),
    befehl("btn_text", "Text1", "TextBtn"),
    befehl("btn_haekchen", "Haekchen1", "HaekchenBtn"),
    befehl("btn_kreuz", "Kreuz1", "KreuzBtn"),
    befehl("btn_bereich", "Bereich1", "BereichBtn"),
    befehl("btn_lupe", "Lupe1", "LupeBtn"),
    befehl("btn_zoomansicht", "Zoom1", nullptr),
    befehl("btn_hineinzoomen", "Hineinzoomen1", "ZoomInBtn"),
    befehl("btn_herauszoomen", "Herauszoomen1", "ZoomOutBtn"),
    befehl("btn_rueckgaengig", "Rckgngig1", "RueckgaengigBtn"),
    befehl("btn_loeschen", "Alleslschen1", "ClearBtn"),
    befehl("btn_drucken", "Drucken1", "DruckBtn"),
    befehl("btn_speichern", "Speichern1", "SaveBtn"),
    befehl("btn_zwischenablage", "IndieZwischenablage1", "ClipBtn"),
    befehl("btn_info", "Info1", "InfoBtn"),
    // The palette's save dialog.
    steuerung("speichern_bildschirmspeichern", "ToolForm", Zielart::Fenstertitel, "SaveBMP"),
    steuerung("speichern_filter", "ToolForm", Zielart::Dateifilter, "SaveBMP"),
    // Print dialog.
    steuerung("druck_bildschirmdrucken", "DruckForm", Zielart::Fenstertitel, "DruckForm"),
    gruppe("druck_positiongroesse", "DruckForm", "PosGroupBox"),
    knopf("druck_druckenbtn", "DruckForm", "DruckBtn"),
    knopf("druck_abbrechenbtn", "DruckForm", "AbbrBtn"),
    knopf("druck_einstellungenbtn", "DruckForm", "DrEinrBtn"),
    gruppe("druck_drucker", "DruckForm", "DruckerGroupBox"),
    steuerung("druck_links", "DruckForm", Zielart::Beschriftung, "LiRandLab", "", ":"),
    steuerung("druck_oben", "DruckForm", Zielart::Beschriftung, "ObRandLab", "", ":"),
    steuerung("druck_breite", "DruckForm", Zielart::Beschriftung, "BreiteLab", "", ":"),
    steuerung("druck_hoehe", "DruckForm", Zielart::Beschriftung, "HoeheLab", "", ":"),
    knopf("druck_seitenverhaeltnis", "DruckForm", "SeitRatio"),
    // Info box.
    knopf("info_hilfebtn", "InfoBox", "HilfeBtn"),
    knopf("info_einstellungenbtn", "InfoBox", "EinstellBtn"),
    knopf("info_schliessenbtn", "InfoBox", "OkBtn"),
    // Settings dialog.
    steuerung("einstellungen_einstellungen", "EinstellungenForm", Zielart::Fenstertitel, "EinstellungenForm"),
    gruppe("einstellungen_mauszeiger", "EinstellungenForm", "GroupBox1"),
    knopf("einstellungen_mauszeigernormal", "EinstellungenForm", "RadioMauszeiger1"),
    knopf("einstellungen_mauszeigeraus", "EinstellungenForm", "RadioMauszeiger2"),
    gruppe("einstellungen_startende", "EinstellungenForm", "GroupBox2"),
    knopf("einstellungen_autostart", "EinstellungenForm", "AutoOpenCheck"),
    knopf("einstellungen_autoende", "EinstellungenForm", "AutoCloseCheck"),
    gruppe("einstellungen_zoomansicht", "EinstellungenForm", "GroupBox3"),
    knopf("einstellungen_mausradzoom", "EinstellungenForm", "MausradZoomCheck"),
    knopf("einstellungen_okbtn", "EinstellungenForm", "OkBtn"),
    knopf("einstellungen_abbrechenbtn", "EinstellungenForm", "AbbrBtn"),
};

static_assert(std::size(eintraege) == 70);

QObject* zielObjekt(QObject* form, const Uebersetzungsziel& ziel)
{
    const QString name = QString::fromLatin1(ziel.objekt);
    if (form->objectName() == name)
        return form;
    // A submenu and its menu item carry the same name; the item is meant.
    if (ziel.art == Zielart::Menuepunkt)
        return form->findChild<QAction*>(name);
    return form->findChild<QWidget*>(name);
}

bool beschriften(QObject* objekt, const QString& text)
{
    if (auto* knopf = qobject_cast<QAbstractButton*>(objekt)) {
        knopf->setText(text);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(objekt)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return true;
    }
    if (auto* rahmen = qobject_cast<QGroupBox*>(objekt)) {
        rahmen->setTitle(text);
        return true;
    }
    return false;
}

} // namespace

std::span<const Uebersetzungseintrag> Uebersetzungstabelle()
{
    return eintraege;
}

void UebersetzungAnwenden(const Uebersetzungsdatei& datei, const Uebersetzungssetzer& setzen)
{
    for (const Uebersetzungseintrag& eintrag : eintraege) {
        for (const Uebersetzungsziel* ziel : { &eintrag.ziel, &eintrag.zweitesZiel }) {
            if (!ziel->objekt)
                continue;
            const QString wert = datei.UebersetzungLesen(QString::fromLatin1(eintrag.schluessel));
            setzen(
                eintrag, *ziel, QString::fromLatin1(eintrag.vor) + wert + QString::fromLatin1(eintrag.nach));
        }
    }
}

bool TextZuweisen(QObject* form, const Uebersetzungsziel& ziel, const QString& text)
{
    if (!form || !ziel.objekt)
        return false;
    QObject* objekt = zielObjekt(form, ziel);
    switch (ziel.art) {
    case Zielart::Tabelleneintrag:
        return false;
    case Zielart::Menuepunkt:
        if (auto* item = qobject_cast<QAction*>(objekt)) {
            item->setText(text);
            return true;
        }
        return false;
    case Zielart::Hinweis:
        if (auto* widget = qobject_cast<QWidget*>(objekt)) {
            widget->setToolTip(KlartextHinweis(text));
            return true;
        }
        return false;
    case Zielart::Beschriftung:
        return beschriften(objekt, text);
    case Zielart::Fenstertitel:
        if (auto* widget = qobject_cast<QWidget*>(objekt)) {
            widget->setWindowTitle(KlartextFenstertitel(text));
            return true;
        }
        return false;
    case Zielart::Dateifilter:
        if (auto* dialog = qobject_cast<QFileDialog*>(objekt)) {
            dialog->setNameFilters(Dateifilter(text));
            return true;
        }
        return false;
    }
    return false;
}

QString KlartextHinweis(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<span style=\"white-space:pre\">") + text.toHtmlEscaped()
        + QStringLiteral("</span>");
}

QString KlartextFenstertitel(const QString& text)
{
    // Qt shows "[*][*]" as "[*]".
    QString titel = text;
    return titel.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QStringList Dateifilter(const QString& filter)
{
    const QStringList teile = filter.split(u'|');
    QStringList filterliste;
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QStringList muster = teile[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& einzeln : muster)
            einzeln = einzeln.trimmed();
        muster.removeAll(QString());
        if (muster.isEmpty())
            continue;
        const QString klammer = QLatin1Char('(') + muster.join(u' ') + QLatin1Char(')');
        const QString& beschreibung = teile[i];
        if (beschreibung.endsWith(klammer))
            filterliste.append(beschreibung);
        else if (beschreibung.trimmed().isEmpty())
            filterliste.append(klammer);
        else
            filterliste.append(beschreibung + QLatin1Char(' ') + klammer);
    }
    return filterliste;
}

/*
 * Ties keys of the translation file to the controls they caption and puts the texts on those
 * controls. formTranslations hands out a constant table of rows; UebersetzungAnwenden walks such a
 * table, reads each key's value, adds the row's decoration and passes the result to the caller's
 * callback. TextZuweisen takes a form, a target and a text, finds the object by name and sets the
 * property its Zielart calls for. Hints, window captions and file filters are converted on the way
 * by the three functions at the end. Nothing here keeps state between calls.
 */
#include "settings/Uebersetzungstabelle.h"

#include "controls/Accessibility.h"
#include "settings/Uebersetzungsdatei.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTextDocument>

namespace {

// Start/Fertig: an entry of the palette's caption or hint table.
constexpr Uebersetzungseintrag tabelle(const char* schluessel, const char* name, int index)
{
    return { schluessel, "ToolForm", { Zielart::Tabelleneintrag, name, index }, keinZiel, "", "" };
}

// vor and nach end up directly around the value: with nach ":" a value "Links" is shown as
// "Links:", and a missing key as "xxx:".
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

// Object names repeat between forms: OkBtn and AbbrBtn each stand in two of them, so a row is only
// unambiguous together with its form. The array has static lifetime, which keeps the span from
// formTranslations valid.
constexpr Uebersetzungseintrag eintraege[] = {
    // The palette's Start/Fertig tables.
    tabelle("btn_start", "Beschriftungen", 0),
    tabelle("btn_fertig", "Beschriftungen", 1),
    tabelle("btn_starthint", "Hinweise", 0),
    tabelle("btn_fertighint", "Hinweise", 1),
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

static_assert(std::size(eintraege) == 31);

// Null when the form has no such descendant. ziel.objekt must be set, because findChild with a
// null name accepts any child of the type; TextZuweisen checks this first.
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

// Runs set on the object when it is a T; whether it was.
template <typename T, typename Set> bool setOn(QObject* object, Set set)
{
    // qobject_cast passes a null object through as null, so a failed lookup simply comes out as
    // false.
    auto* target = qobject_cast<T*>(object);
    if (target)
        set(*target);
    return target != nullptr;
}

bool beschriften(QObject* objekt, const QString& text)
{
    auto plainLabel = [&](QLabel& label) {
        label.setTextFormat(Qt::PlainText);
        label.setText(text);
    };
    // The chain stops at the first class that fits.
    const bool beschriftet
        = setOn<QAbstractButton>(objekt, [&](QAbstractButton& button) { button.setText(text); })
        || setOn<QLabel>(objekt, plainLabel)
        || setOn<QGroupBox>(objekt, [&](QGroupBox& box) { box.setTitle(text); });
    // The cast relies on the match above: all three classes are widgets, while an unmatched object
    // may be null.
    if (beschriftet)
        nameAfterCaption(*static_cast<QWidget*>(objekt));
    return beschriftet;
}

} // namespace

std::span<const Uebersetzungseintrag> formTranslations()
{
    return eintraege;
}

// A missing key is not skipped: its "xxx" replaces the text the control had. setzen must hold a
// callable, since calling an empty std::function throws.
void UebersetzungAnwenden(std::span<const Uebersetzungseintrag> tabelle, const Uebersetzungsdatei& datei,
    const Uebersetzungssetzer& setzen)
{
    for (const Uebersetzungseintrag& eintrag : tabelle) {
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
        return setOn<QAction>(objekt, [&](QAction& item) { item.setText(text); });
    case Zielart::Hinweis:
        return setOn<QWidget>(objekt, [&](QWidget& widget) {
            // Only the tooltip gets the escaped form; the name for screen readers is made from the
            // raw text, free of markup.
            widget.setToolTip(KlartextHinweis(text));
            nameAfterHint(widget, text);
        });
    case Zielart::Beschriftung:
        return beschriften(objekt, text);
    case Zielart::Fenstertitel:
        return setOn<QWidget>(
            objekt, [&](QWidget& widget) { widget.setWindowTitle(KlartextFenstertitel(text)); });
    case Zielart::Dateifilter:
        return setOn<QFileDialog>(
            objekt, [&](QFileDialog& dialog) { dialog.setNameFilters(Dateifilter(text)); });
    }
    // Each case above returns, so only a value outside the enumerators gets here.
    return false;
}

QString KlartextHinweis(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Rich text would merge runs of blanks and break lines; white-space:pre keeps them as written.
    // "<b>x</b>" is wrapped as "&lt;b&gt;x&lt;/b&gt;".
    return QStringLiteral("<span style=\"white-space:pre\">") + text.toHtmlEscaped()
        + QStringLiteral("</span>");
}

QString KlartextFenstertitel(const QString& text)
{
    // Qt shows "[*][*]" as "[*]".
    QString titel = text;
    return titel.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// For example, "Bitmap (*.bmp)|*.bmp|Bilder|*.png; *.jpg" splits into four parts and gives "Bitmap
// (*.bmp)" and "Bilder (*.png *.jpg)".
QStringList Dateifilter(const QString& filter)
{
    const QStringList teile = filter.split(u'|');
    QStringList filterliste;
    // Steps by pairs; testing i + 1 keeps an unpaired last part from being read past the end.
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QStringList muster = teile[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& einzeln : muster)
            einzeln = einzeln.trimmed();
        // A part of blanks alone passes SkipEmptyParts and becomes empty only by trimming, so it
        // has to be removed here.
        muster.removeAll(QString());
        if (muster.isEmpty())
            continue;
        const QString klammer = QLatin1Char('(') + muster.join(u' ') + QLatin1Char(')');
        const QString& beschreibung = teile[i];
        // The match is exact, on the patterns as rejoined with single blanks. A blank description
        // leaves just the parentheses.
        if (beschreibung.endsWith(klammer))
            filterliste.append(beschreibung);
        else if (beschreibung.trimmed().isEmpty())
            filterliste.append(klammer);
        else
            filterliste.append(beschreibung + QLatin1Char(' ') + klammer);
    }
    return filterliste;
}

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QObject;
class Uebersetzungsdatei;

// What a key of the translation file sets.
enum class Zielart {
    // An entry of the palette's tables Beschriftungen or Hinweise (objekt
    // names the table, index the entry), from which StartFertigBeschriften
    // labels the Start/Fertig button. Not a Qt object.
    Tabelleneintrag,
    // The caption of a context-menu item: QAction::setText.
    Menuepunkt,
    // The hint of a toolbar button: QWidget::setToolTip; it also names the
    // button for screen readers (nameAfterHint).
    Hinweis,
    // The caption of a push button, check box, radio button, label or group
    // box: QAbstractButton::setText, QLabel::setText, QGroupBox::setTitle;
    // screen readers get it without blanks and colon (nameAfterCaption).
    Beschriftung,
    // The window caption of a form or of the save dialog: QWidget::setWindowTitle.
    Fenstertitel,
    // The file-type filter of the save dialog: QFileDialog::setNameFilters.
    Dateifilter,
};

struct Uebersetzungsziel {
    Zielart art;
    // Object name of the control in its form; the form's own name for its
    // window caption; the table's name for a Tabelleneintrag. nullptr marks
    // an absent second target.
    const char* objekt;
    int index = 0;
};

// The absent second target.
inline constexpr Uebersetzungsziel keinZiel { Zielart::Menuepunkt, nullptr };

// One key: the form whose controls it sets, up to two targets (a menu item
// and the toolbar button of the same command share a key) and the
// decoration put around the value read.
struct Uebersetzungseintrag {
    const char* schluessel;
    const char* form; // "ToolForm", "DruckForm", "InfoBox" or "EinstellungenForm"
    Uebersetzungsziel ziel;
    Uebersetzungsziel zweitesZiel;
    const char* vor;
    const char* nach;
};

// The 31 keys that name no command of the palette: the Start/Fertig tables,
// the save dialog, the print dialog, the info box and the settings dialog.
// The keys of the palette's menu items and toolbar buttons come with the
// palette's command rows; the whole table of 70 keys, Uebersetzungstabelle(),
// is in palette/Uebersetzung.h.
std::span<const Uebersetzungseintrag> formTranslations();

using Uebersetzungssetzer = std::function<void(
    const Uebersetzungseintrag& eintrag, const Uebersetzungsziel& ziel, const QString& text)>;

// Hands every target of every key of tabelle its text: the key's value as
// the file gives it ("xxx" when absent) with the key's decoration. A key with
// two targets is looked up once for each. Table order; the order has no
// visible effect.
void UebersetzungAnwenden(std::span<const Uebersetzungseintrag> tabelle, const Uebersetzungsdatei& datei,
    const Uebersetzungssetzer& setzen);

// Puts the text on the target within form (looked up by object name; the
// form itself for its own window caption), always shown as plain text: a
// QLabel is switched to Qt::PlainText, a hint or window caption that Qt would
// read as markup is escaped. "&" keeps its meaning of the accelerator letter
// in captions. Returns false when no object of that name and kind is there,
// and for a Tabelleneintrag, which the palette sets itself.
bool TextZuweisen(QObject* form, const Uebersetzungsziel& ziel, const QString& text);

// A hint that shows exactly the characters of text. Qt takes a tooltip that
// looks like markup ("<b>x</b>") for rich text; such a text comes back
// escaped, any other unchanged.
QString KlartextHinweis(const QString& text);
// A window caption that shows exactly text: Qt would drop a "[*]" in it.
QString KlartextFenstertitel(const QString& text);
// The save dialog's filters from the Windows filter syntax: description and
// pattern alternate, all separated by "|", several patterns of one entry by
// ";". Each entry becomes "description (patterns)", or the description alone
// when it already ends with those patterns in parentheses. A description
// without a pattern after it is dropped.
QStringList Dateifilter(const QString& filter);

/*
 * Keeps one constant table of the palette's commands and answers from it: the rows themselves, the
 * row for a kind and code, the translation entries and the lines of the shortcut list. Small
 * constexpr helpers put each row together from a menu half and a button half. The order of the
 * rows carries meaning: it settles where each translation key comes and which rows can share a
 * line of the shortcut list. Both derived lists are built anew on each call and hold no state
 * between calls, while the table never changes.
 */
#include "palette/Befehle.h"

#include "app/ProgramTexts.h"

#include <QKeySequence>

#include <cstring>

namespace {

// Stands for "no keys of its own" in a row; listedKeys() compares with it to decide whether to
// fall back on the shortcut.
constexpr QKeyCombination kein {};
constexpr QKeyCombination ctrl(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier, key);
}
constexpr QKeyCombination alt(Qt::Key key)
{
    return QKeyCombination(Qt::AltModifier, key);
}
constexpr QKeyCombination shiftAlt(Qt::Key key)
{
    return QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, key);
}

using B = Befehl;

// The menu half of a row. The rows fill it by position, and the submenu comes last so that an item
// of the top level can leave it out.
struct MenuItem {
    const char* name;
    const char* caption;
    QKeyCombination shortcut;
    int image;
    const char* key;
    const char* submenu = nullptr;
};

// The button half of a row, likewise filled by position. It has its own image and key, as these
// may differ from the menu item's: the zoom view's item has no image, its button has image 27.
struct Button {
    const char* name;
    ToolbarCell cell;
    const char* hint;
    int image;
    const char* key;
};

// The null name is what marks a command without a button, and the null key keeps it from adding a
// hint to the translations. Its cell is row 0, which lies outside the toolbar's rows 1 to 18.
constexpr Button noButton { nullptr, {}, nullptr, -1, nullptr };

// Flattens both halves into one entry by position, so the order here must follow the fields of
// Befehlseintrag, where the submenu comes before the shortcut. Many neighbouring fields are plain
// strings: two of them swapped would still compile.
constexpr Befehlseintrag row(B befehl, int wert, MenuItem item, Button button, const ProgramText* listed,
    QKeyCombination listedKeys = kein)
{
    return { befehl, wert, item.name, item.caption, item.submenu, item.shortcut, item.image, item.key,
        button.name, button.cell, button.hint, button.image, button.key, listed, listedKeys };
}

// With neither a translation key nor a list text, a separator leaves no trace in
// commandTranslations() and shortcutList(). The submenu is given when the line belongs inside one,
// as N4 does between the transparent and the opaque colours.
constexpr Befehlseintrag trenner(const char* name, const char* submenu = nullptr)
{
    return row(B::Trenner, 0, { name, "-", kein, -1, nullptr, submenu }, noButton, nullptr);
}

// The name given here is the one the rows inside the submenu repeat in their submenu field. Its
// key captions a menu item only, as there is no button.
constexpr Befehlseintrag untermenue(const char* name, const char* caption, const char* key)
{
    return row(B::Untermenue, 0, { name, caption, kein, -1, key }, noButton, nullptr);
}

// A code is unique only within its kind: 1 is a width, a colour and a tool. Codes need not follow
// the menu's order, as arrow (5) stands before rectangle (4), nor be without gaps, as the colours
// go from 4 to 11. A width code is also the index selectWidth() takes into Strichdicken. Rows that
// are to share a line of the shortcut list must name the same text and have no other listed row
// between them.
const Befehlseintrag eintraege[] = {
    // The caption follows the Start/Fertig button.
    row(B::StartFertig, 0, { "StartFertig1", "Start", QKeyCombination(Qt::Key_F9), -1, nullptr }, noButton,
        &Texts::ListStartFertig),
    trenner("N5"),
    untermenue("Strichdicke1", "Strichdicke", "btn_groesse"),
    row(B::Dicke, 1, { "Dicke1", "&1", ctrl(Qt::Key_1), 10, nullptr, "Strichdicke1" },
        { "Dicke1Btn", { 1, 0 }, "Strichdicke 1", 10, "btn_groesse1" }, &Texts::ListWidth),
    row(B::Dicke, 2, { "Dicke2", "&2", ctrl(Qt::Key_2), 11, nullptr, "Strichdicke1" },
        { "Dicke2Btn", { 1, 1 }, "Strichdicke 2", 11, "btn_groesse2" }, &Texts::ListWidth),
    row(B::Dicke, 3, { "Dicke3", "&3", ctrl(Qt::Key_3), 12, nullptr, "Strichdicke1" },
        { "Dicke3Btn", { 2, 0 }, "Strichdicke 3", 12, "btn_groesse3" }, &Texts::ListWidth),
    row(B::Dicke, 4, { "Dicke4", "&4", ctrl(Qt::Key_4), 13, nullptr, "Strichdicke1" },
        { "Dicke4Btn", { 2, 1 }, "Strichdicke 4", 13, "btn_groesse4" }, &Texts::ListWidth),
    untermenue("Farbe1", "Farbe", "btn_farbe"),
    row(B::Farbe, 1, { "MarkCol1", "Transparentes rot", alt(Qt::Key_1), 4, "btn_transrot", "Farbe1" },
        { "MarkCol1Btn", { 3, 0 }, "transparentes rot", 4, "btn_transrot" }, &Texts::ListTransparentColours),
    row(B::Farbe, 2, { "MarkCol2", "Transparentes gelb", alt(Qt::Key_2), 5, "btn_transgelb", "Farbe1" },
        { "MarkCol2Btn", { 4, 0 }, "transparentes gelb", 5, "btn_transgelb" },
        &Texts::ListTransparentColours),
    row(B::Farbe, 3, { "MarkCol3", "Transparentes grün", alt(Qt::Key_3), 6, "btn_transgruen", "Farbe1" },
        { "MarkCol3Btn", { 5, 0 }, "transparentes grün", 6, "btn_transgruen" },
        &Texts::ListTransparentColours),
    row(B::Farbe, 4, { "MarkCol4", "Transparentes blau", alt(Qt::Key_4), 7, "btn_transblau", "Farbe1" },
        { "MarkCol4Btn", { 6, 0 }, "transparentes blau", 7, "btn_transblau" },
        &Texts::ListTransparentColours),
    trenner("N4", "Farbe1"),
    row(B::Farbe, 11, { "DeckCol1", "Deckendes rot", shiftAlt(Qt::Key_1), 0, "btn_deckrot", "Farbe1" },
        { "DeckCol1Btn", { 3, 1 }, "deckendes rot", 0, "btn_deckrot" }, &Texts::ListOpaqueColours),
    row(B::Farbe, 12, { "DeckCol2", "Deckendes gelb", shiftAlt(Qt::Key_2), 1, "btn_deckgelb", "Farbe1" },
        { "DeckCol2Btn", { 4, 1 }, "deckendes gelb", 1, "btn_deckgelb" }, &Texts::ListOpaqueColours),
    row(B::Farbe, 13, { "DeckCol3", "Deckendes grün", shiftAlt(Qt::Key_3), 2, "btn_deckgruen", "Farbe1" },
        { "DeckCol3Btn", { 5, 1 }, "deckendes grün", 2, "btn_deckgruen" }, &Texts::ListOpaqueColours),
    row(B::Farbe, 14, { "DeckCol4", "Deckendes blau", shiftAlt(Qt::Key_4), 3, "btn_deckblau", "Farbe1" },
        { "DeckCol4Btn", { 6, 1 }, "deckendes blau", 3, "btn_deckblau" }, &Texts::ListOpaqueColours),
    row(B::Farbe, 15, { "DeckCol5", "Deckendes weiß", shiftAlt(Qt::Key_5), 8, "btn_deckweiss", "Farbe1" },
        { "DeckCol5Btn", { 7, 0 }, "deckendes weiß", 8, "btn_deckweiss" }, &Texts::ListOpaqueColours),
    row(B::Farbe, 16,
        { "DeckCol6", "Deckendes schwarz", shiftAlt(Qt::Key_6), 9, "btn_deckschwarz", "Farbe1" },
        { "DeckCol6Btn", { 7, 1 }, "deckendes schwarz", 9, "btn_deckschwarz" }, &Texts::ListOpaqueColours),
    trenner("N3"),
    row(B::Werkzeug, 1, { "Stift1", "Stift", alt(Qt::Key_S), 14, "btn_stift" },
        { "StiftBtn", { 8, 0 }, "Zeichenstift", 14, "btn_stift" }, &Texts::ListPen),
    row(B::Werkzeug, 2, { "Radiergummi1", "Radiergummi", alt(Qt::Key_G), 15, "btn_radiergummi" },
        { "SchwammBtn", { 8, 1 }, "Radiergummi", 15, "btn_radiergummi" }, &Texts::ListEraser),
    row(B::Werkzeug, 3, { "Linie1", "Linie", alt(Qt::Key_L), 16, "btn_linie" },
        { "LinieBtn", { 9, 0 }, "Linie", 16, "btn_linie" }, &Texts::ListLine),
    row(B::Werkzeug, 5, { "Pfeil1", "Pfeil", alt(Qt::Key_P), 17, "btn_pfeil" },
        { "PfeilBtn", { 9, 1 }, "Pfeil", 17, "btn_pfeil" }, &Texts::ListArrow),
    row(B::Werkzeug, 4, { "Rechteck1", "Rechteck", alt(Qt::Key_R), 18, "btn_rechteck" },
        { "RechteckBtn", { 10, 0 }, "Rechteck", 18, "btn_rechteck" }, &Texts::ListRectangle),
    row(B::Werkzeug, 11,
        { "RechteckGefuellt1", "Gefülltes Rechteck", shiftAlt(Qt::Key_R), 19, "btn_rechteckgefuellt" },
        { "RechteckGefuelltBtn", { 10, 1 }, "gefülltes Rechteck", 19, "btn_rechteckgefuellt" },
        &Texts::ListFilledRectangle),
    row(B::Werkzeug, 10, { "Ellipse1", "Ellipse", alt(Qt::Key_E), 20, "btn_ellipse" },
        { "EllipseBtn", { 11, 0 }, "Ellipse", 20, "btn_ellipse" }, &Texts::ListEllipse),
    row(B::Werkzeug, 12,
        { "EllipseGefuellt1", "Gefüllte Ellipse", shiftAlt(Qt::Key_E), 21, "btn_ellipsegefuellt" },
        { "EllipseGefuelltBtn", { 11, 1 }, "gefüllte Ellipse", 21, "btn_ellipsegefuellt" },
        &Texts::ListFilledEllipse),
    row(B::Werkzeug, 9, { "DoppelPfeil1", "Doppelpfeil", alt(Qt::Key_D), 22, "btn_doppelpfeil" },
        { "DoppelpfeilBtn", { 12, 0 }, "Doppelpfeil", 22, "btn_doppelpfeil" }, &Texts::ListDoubleArrow),
    row(B::Werkzeug, 6, { "Text1", "Text", alt(Qt::Key_T), 23, "btn_text" },
        { "TextBtn", { 12, 1 }, "Text", 23, "btn_text" }, &Texts::ListText),
    row(B::Werkzeug, 7, { "Haekchen1", "Häkchen", alt(Qt::Key_H), 24, "btn_haekchen" },
        { "HaekchenBtn", { 13, 0 }, "Häkchen", 24, "btn_haekchen" }, &Texts::ListCheckMark),
    row(B::Werkzeug, 8, { "Kreuz1", "Kreuz", alt(Qt::Key_K), 25, "btn_kreuz" },
        { "KreuzBtn", { 13, 1 }, "Kreuz", 25, "btn_kreuz" }, &Texts::ListCross),
    row(B::Werkzeug, 13, { "Bereich1", "Bereich auswählen", alt(Qt::Key_B), 26, "btn_bereich" },
        { "BereichBtn", { 14, 0 }, "Bereich auswählen für Drucken, Speichern, Zwischenablage", 26,
            "btn_bereich" },
        &Texts::ListArea),
    row(B::Werkzeug, 14, { "Lupe1", "Lupe", alt(Qt::Key_U), 35, "btn_lupe" },
        { "LupeBtn", { 14, 1 }, "Lupe", 35, "btn_lupe" }, &Texts::ListMagnifier),
    // The zoom view is a tool: its button is down while it is open. The
    // button's hint shares its key with the zoom-in item.
    row(B::Werkzeug, 15, { "Zoom1", "Zoomansicht", ctrl(Qt::Key_Z), -1, "btn_zoomansicht" },
        { "ZoomInBtn", { 15, 0 }, "Zoomansicht hineinzoomen", 27, "btn_hineinzoomen" }, &Texts::ListZoomView),
    trenner("N6"),
    // The key handlers take Ctrl with either plus or minus key; the items
    // only show their keys.
    row(B::Hineinzoomen, 0, { "Hineinzoomen1", "Hineinzoomen", ctrl(Qt::Key_Plus), 27, "btn_hineinzoomen" },
        noButton, &Texts::ListZoomIn),
    row(B::Herauszoomen, 0,
        { "Herauszoomen1", "Herauszoomen",
            QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash), 28,
            "btn_herauszoomen" },
        { "ZoomOutBtn", { 15, 1 }, "Zoomansicht herauszoomen", 28, "btn_herauszoomen" }, &Texts::ListZoomOut,
        ctrl(Qt::Key_Minus)),
    trenner("N2"),
    row(B::Rueckgaengig, 0, { "Rckgngig1", "Rückgängig", ctrl(Qt::Key_Backspace), 29, "btn_rueckgaengig" },
        { "RueckgaengigBtn", { 16, 0 }, "Rückgängig", 29, "btn_rueckgaengig" }, &Texts::ListUndo),
    row(B::AllesLoeschen, 0, { "Alleslschen1", "Alles löschen", ctrl(Qt::Key_Delete), 30, "btn_loeschen" },
        { "ClearBtn", { 16, 1 }, "Alles löschen", 30, "btn_loeschen" }, &Texts::ListClear),
    row(B::Drucken, 0, { "Drucken1", "Drucken...", ctrl(Qt::Key_P), 31, "btn_drucken" },
        { "DruckBtn", { 17, 0 }, "Drucken", 31, "btn_drucken" }, &Texts::ListPrint),
    row(B::Speichern, 0, { "Speichern1", "Speichern...", ctrl(Qt::Key_S), 32, "btn_speichern" },
        { "SaveBtn", { 17, 1 }, "Speichern", 32, "btn_speichern" }, &Texts::ListSave),
    row(B::Zwischenablage, 0,
        { "IndieZwischenablage1", "In die Zwischenablage", ctrl(Qt::Key_C), 33, "btn_zwischenablage" },
        { "ClipBtn", { 18, 0 }, "In die Zwischenablage", 33, "btn_zwischenablage" }, &Texts::ListClipboard),
    trenner("N1"),
    row(B::Info, 0, { "Info1", "Info / Einstellungen / Hilfe", QKeyCombination(Qt::Key_F1), 34, "btn_info" },
        { "InfoBtn", { 18, 1 }, "Info / Einstellungen / Hilfe", 34, "btn_info" }, &Texts::ListInfo),
};

// Compares the characters, since equal literals need not share an address. A null pointer equals
// nothing, not even another null.
bool gleich(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// Each name brings its own plus sign, so the key's name can follow directly, and no modifiers give
// an empty text: F9 stays "F9". The order is fixed as Ctrl, Shift, Alt. Other modifiers, such as
// the keypad's, are not named.
QString modifierText(Qt::KeyboardModifiers modifiers)
{
    QString text;
    if (modifiers & Qt::ControlModifier)
        text += translated(Texts::KeyCtrl) + u'+';
    if (modifiers & Qt::ShiftModifier)
        text += translated(Texts::KeyShift) + u'+';
    if (modifiers & Qt::AltModifier)
        text += translated(Texts::KeyAlt) + u'+';
    return text;
}

// Only the keys whose names differ between languages and occur in the table are taken from the
// program's texts. A new shortcut on another such key needs a case here, or it shows Qt's portable
// name.
QString keyText(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return translated(Texts::KeyBackspace);
    case Qt::Key_Delete:
        return translated(Texts::KeyDelete);
    case Qt::Key_Plus:
        return translated(Texts::KeyPlus);
    case Qt::Key_Minus:
        return translated(Texts::KeyMinus);
    default:
        // Letters, digits and function keys are named alike in every language.
        return QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

// The keys a row of the shortcut list names.
QKeyCombination listedKeys(const Befehlseintrag& eintrag)
{
    // Zooming out is the one row with keys of its own: its shortcut is Ctrl with the keypad's
    // slash, but the list names Ctrl and minus.
    return eintrag.listedKeys != kein ? eintrag.listedKeys : eintrag.shortcut;
}

} // namespace

// The table lives as long as the program, so the span and pointers to its rows stay valid.
std::span<const Befehlseintrag> Befehlstabelle()
{
    return eintraege;
}

const Befehlseintrag* Auswahlbefehl(Befehl art, int wert)
{
    // Kind and code must both match. An unused code, such as colour 5, finds nothing, so callers
    // have to test the result before using it.
    for (const Befehlseintrag& e : eintraege) {
        if (e.befehl == art && e.wert == wert)
            return &e;
    }
    return nullptr;
}

// Works in two passes, because the rows that share a key may lie apart. "btn_hineinzoomen" is
// first met as the hint of ZoomInBtn in the zoom view's row, and its menu item Hineinzoomen1
// follows only later; both end up in one entry, at the place of the first.
std::vector<Uebersetzungseintrag> commandTranslations()
{
    struct Targets {
        const char* key;
        const char* menuItem = nullptr;
        const char* button = nullptr;
    };
    // A vector searched from the front, not a map, so that the keys keep the order in which the
    // rows first name them.
    std::vector<Targets> keys;
    // Finds the key's record or appends an empty one. Appending may move the records, so a
    // returned reference holds only until the next call; the loop below finishes with one before
    // it asks for another.
    auto targetsOf = [&keys](const char* key) -> Targets& {
        for (Targets& targets : keys) {
            if (gleich(targets.key, key))
                return targets;
        }
        return keys.emplace_back(Targets { key });
    };
    for (const Befehlseintrag& e : eintraege) {
        // A key captions one menu item and hints one toolbar button at the most.
        if (e.captionKey) {
            Targets& targets = targetsOf(e.captionKey);
            // One entry has room for a single menu item, so a second caption under the same key
            // would replace the first.
            Q_ASSERT(!targets.menuItem);
            targets.menuItem = e.menuItem;
        }
        if (e.hintKey) {
            Targets& targets = targetsOf(e.hintKey);
            // A hint needs a button to show it, and here too an entry has room for only one.
            Q_ASSERT(e.button && !targets.button);
            targets.button = e.button;
        }
    }
    std::vector<Uebersetzungseintrag> entries;
    for (const Targets& t : keys) {
        const Uebersetzungsziel hint = t.button ? Uebersetzungsziel { Zielart::Hinweis, t.button } : keinZiel;
        // The first target is always filled. A key with a menu item puts that first and the hint,
        // if any, second; "btn_groesse1" has only a button, so its hint moves to the front and the
        // second stays empty.
        if (t.menuItem)
            entries.push_back({ t.key, "ToolForm", { Zielart::Menuepunkt, t.menuItem }, hint, "", "" });
        else
            entries.push_back({ t.key, "ToolForm", hint, keinZiel, "", "" });
    }
    return entries;
}

QString shortcutText(QKeyCombination shortcut)
{
    return modifierText(shortcut.keyboardModifiers()) + keyText(shortcut.key());
}

QStringList shortcutList()
{
    QStringList lines;
    // The first and last row of the run being gathered, both null until a listed row turns up. The
    // four widths share one text, so the run goes from Dicke1 to Dicke4 and becomes one line,
    // "Strg+1 bis 4" in German.
    const Befehlseintrag* first = nullptr;
    const Befehlseintrag* last = nullptr;
    // Writes the current run as a line. It reads first and last as they stand at the call, so
    // first must be set and the run must be closed before either moves on to the next one.
    auto addLine = [&] {
        QString keys = shortcutText(listedKeys(*first));
        if (last != first) {
            const QKeyCombination to = listedKeys(*last);
            // The upper end repeats the modifiers only where they differ from the lower end's:
            // Alt+1 to Alt+4 ends in a bare "4".
            keys = translated(Texts::KeysFromTo)
                       .arg(keys,
                           to.keyboardModifiers() == listedKeys(*first).keyboardModifiers()
                               ? keyText(to.key())
                               : shortcutText(to));
        }
        lines.append(keys + QLatin1Char('\t') + translated(*first->listed));
    };
    for (const Befehlseintrag& e : eintraege) {
        // A row left out does not end the run, so rows with the same text on both sides of a
        // separator would still share a line.
        if (!e.listed)
            continue;
        // Compares the addresses of the texts, not their wording: two separate texts that read
        // alike keep separate lines.
        if (first && first->listed == e.listed) {
            last = &e;
            continue;
        }
        // Only the first listed row finds no earlier run to write.
        if (first)
            addLine();
        first = last = &e;
    }
    // No further row comes to close the last run, so without this the line for F1 would be
    // missing. The test covers a table with no listed row.
    if (first)
        addLine();
    return lines;
}

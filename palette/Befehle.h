#pragma once

#include "app/ProgramTexts.h"
#include "settings/Uebersetzungstabelle.h"

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// What a toolbar button or menu item runs.
enum class Befehl {
    Trenner, // a separator of the menu
    Untermenue, // a submenu ("Strichdicke", "Farbe")
    StartFertig,
    Dicke, // width code in wert
    Farbe, // colour code in wert
    Werkzeug, // tool code in wert
    Hineinzoomen, // zoom in, not a radio item
    Herauszoomen,
    Rueckgaengig,
    AllesLoeschen,
    Drucken,
    Speichern,
    Zwischenablage,
    Info,
};

// Where a toolbar button sits: its row from the top, 1 to 18, and its column,
// 0 left and 1 right.
struct ToolbarCell {
    int row = 0;
    int column = 0;
};

// One command with every name it has: its context-menu item, its toolbar
// button, its shortcut, the translation keys of the item's caption and the
// button's hint, and what the info box's shortcut list says of it. The menu,
// the toolbar, the palette's keys of the translation table and the info box's
// list are all built from these rows, so none of them can name a command
// differently from the others.
struct Befehlseintrag {
    Befehl befehl;
    int wert;
    // The menu item.
    const char* menuItem; // object name
    const char* caption;
    const char* submenu; // object name of the submenu holding it, or nullptr
    QKeyCombination shortcut;
    int menuImage; // image in ImageList1, -1 for none
    const char* captionKey; // translation key of the caption, or nullptr
    // The toolbar button; nullptr when the command has none.
    const char* button; // object name
    ToolbarCell cell;
    const char* hint;
    int buttonImage; // image in ImageList1
    const char* hintKey; // translation key of the hint, or nullptr
    // The info box's shortcut list: what the keys do, or nullptr when the
    // list leaves the row out; and the keys it names where they are not the
    // shortcut (zooming out, whose keys the key handlers take), or none.
    const ProgramText* listed;
    QKeyCombination listedKeys;
};

// The context menu's entries in their order.
std::span<const Befehlseintrag> Befehlstabelle();
// The entry that selects a width, colour or tool code; nullptr if none.
const Befehlseintrag* Auswahlbefehl(Befehl art, int wert);

// The translation keys of the commands, one entry for each key in the order
// the rows first name it: the menu item whose caption it sets and the
// toolbar button whose hint it sets, either of them possibly absent.
std::vector<Uebersetzungseintrag> commandTranslations();

// The lines of the info box's shortcut list, "keys<Tab>what they do", in the
// order of the menu. Adjacent rows that do the same share a line
// ("Strg+1 bis 4"). In the program's language.
QStringList shortcutList();
// A shortcut with the keys' names of the program's language, in German as the
// German keyboard names them: "Strg+Rücktaste", "Umschalt+Alt+R".
QString shortcutText(QKeyCombination shortcut);

#pragma once

#include <QKeyCombination>
#include <span>

// What a toolbar button or menu item runs.
enum class Befehl {
    Trenner,      // a separator of the menu
    Untermenue,   // a submenu ("Strichdicke", "Farbe")
    StartFertig,
    Dicke,        // width code in wert
    Farbe,        // colour code in wert
    Werkzeug,     // tool code in wert
    Hineinzoomen, // zoom in, not a radio item
    Herauszoomen,
    Rueckgaengig,
    AllesLoeschen,
    Drucken,
    Speichern,
    Zwischenablage,
    Info,
};

// One entry of the palette's context menu, with the toolbar button that runs
// the same command. Toolbar and menu are both built from this table, so they
// can never disagree.
struct Befehlseintrag {
    Befehl befehl;
    int wert;
    const char* menuItem;   // object name of the menu item
    const char* caption;    // menu caption
    const char* untermenue; // object name of the submenu holding it, or nullptr
    QKeyCombination shortcut;
    int menuBild;           // image of the menu item in ImageList1, -1 for none
    const char* button;     // object name of the toolbar button, or nullptr
    const char* hint;       // the button's hint
    int buttonBild;         // image of the button in ImageList1
};

// The context menu's entries in their order.
std::span<const Befehlseintrag> Befehlstabelle();
// The entry of a toolbar button or menu item by object name; nullptr if none.
const Befehlseintrag* BefehlMitName(const char* name);
// The entry that selects a width, colour or tool code; nullptr if none.
const Befehlseintrag* Auswahlbefehl(Befehl art, int wert);

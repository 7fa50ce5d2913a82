// The palette's command rows and what is built from them without a window:
// the toolbar's cells and the info box's shortcut list.
#include "palette/Befehle.h"

#include <QSet>

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

// The toolbar has 18 rows of 2 columns, so 36 cells. The range checks keep each button inside that
// grid and the set turns away a second button in the same cell, so 36 buttons that pass both must
// fill every cell with no gap.
TEST(CommandRows, EveryCellOfTheToolbarHoldsExactlyOneButton)
{
    std::set<std::pair<int, int>> cells;
    int buttons = 0;
    for (const Befehlseintrag& eintrag : Befehlstabelle()) {
        // A row without a button takes no part in either count, so whatever its cell holds is not
        // checked.
        if (!eintrag.button)
            continue;
        ++buttons;
        SCOPED_TRACE(eintrag.button);
        EXPECT_TRUE(eintrag.cell.row >= 1 && eintrag.cell.row <= 18);
        EXPECT_TRUE(eintrag.cell.column == 0 || eintrag.cell.column == 1);
        // The second part of insert's result is false when the pair is already in the set, so the
        // failure falls on the later of two buttons sharing a cell, under its own trace.
        EXPECT_TRUE(cells.insert({ eintrag.cell.row, eintrag.cell.column }).second) << "cell taken twice";
    }
    EXPECT_EQ(buttons, 36);
    // Both totals are needed: two buttons in one cell would still count as 36 buttons, but leave
    // only 35 cells.
    EXPECT_EQ(cells.size(), 36u);
}

TEST(CommandRows, EveryShortcutIsInTheInfoBoxList)
{
    for (const Befehlseintrag& eintrag : Befehlstabelle()) {
        // A default-built QKeyCombination is Key_unknown without modifiers and stands for no
        // shortcut. The rule is held in both directions: a shortcut must have a text for the list,
        // and a row without one must have none.
        if (eintrag.shortcut != QKeyCombination())
            EXPECT_NE(eintrag.listed, nullptr) << eintrag.menuItem;
        else
            EXPECT_EQ(eintrag.listed, nullptr) << eintrag.menuItem;
    }
}

TEST(ShortcutText, NamesTheKeysAsAGermanKeyboardDoes)
{
    const struct {
        const char* name;
        QKeyCombination shortcut;
        const char* text;
    } cases[] = {
        { "a function key alone", QKeyCombination(Qt::Key_F9), "F9" },
        { "Ctrl is Strg", QKeyCombination(Qt::ControlModifier, Qt::Key_Z), "Strg+Z" },
        { "Shift is Umschalt, before Alt", QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_1),
            "Umschalt+Alt+1" },
        { "all three in the order of the keyboard",
            QKeyCombination(Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_X),
            "Strg+Umschalt+Alt+X" },
        { "backspace", QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace), "Strg+Rücktaste" },
        { "delete", QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), "Strg+Entf" },
        { "plus", QKeyCombination(Qt::ControlModifier, Qt::Key_Plus), "Strg+Plus" },
        { "minus", QKeyCombination(Qt::ControlModifier, Qt::Key_Minus), "Strg+Minus" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected texts are UTF-8 bytes, so the ü of "Strg+Rücktaste" needs fromUtf8 to
        // compare equal.
        EXPECT_EQ(shortcutText(c.shortcut), QString::fromUtf8(c.text));
    }
}

TEST(ShortcutList, ListsTheMenusShortcutsInItsOrderWithRunsOfLikeKeysOnOneLine)
{
    // A tab parts the keys from their description. Neighbouring shortcuts that differ only in a
    // rising digit share a line, so Strg+1, Strg+2, Strg+3 and Strg+4 appear as "Strg+1 bis 4".
    const QStringList expected = {
        QStringLiteral("F9\tStart / Fertig"),
        QStringLiteral("Strg+1 bis 4\tStrichdicke"),
        QStringLiteral("Alt+1 bis 4\ttransparente Farben"),
        QStringLiteral("Umschalt+Alt+1 bis 6\tdeckende Farben"),
        QStringLiteral("Alt+S\tStift"),
        QStringLiteral("Alt+G\tRadiergummi"),
        QStringLiteral("Alt+L\tLinie"),
        QStringLiteral("Alt+P\tPfeil"),
        QStringLiteral("Alt+R\tRechteck"),
        QStringLiteral("Umschalt+Alt+R\tGefülltes Rechteck"),
        QStringLiteral("Alt+E\tEllipse"),
        QStringLiteral("Umschalt+Alt+E\tGefüllte Ellipse"),
        QStringLiteral("Alt+D\tDoppelpfeil"),
        QStringLiteral("Alt+T\tText"),
        QStringLiteral("Alt+H\tHäkchen"),
        QStringLiteral("Alt+K\tKreuz"),
        QStringLiteral("Alt+B\tBereich auswählen"),
        QStringLiteral("Alt+U\tLupe"),
        QStringLiteral("Strg+Z\tZoomansicht"),
        QStringLiteral("Strg+Plus\tHineinzoomen"),
        // The menu shows the keypad's slash; the key handlers take either minus key.
        QStringLiteral("Strg+Minus\tHerauszoomen"),
        QStringLiteral("Strg+Rücktaste\tRückgängig"),
        QStringLiteral("Strg+Entf\tAlles löschen"),
        QStringLiteral("Strg+P\tDrucken"),
        QStringLiteral("Strg+S\tSpeichern"),
        QStringLiteral("Strg+C\tIn die Zwischenablage"),
        QStringLiteral("F1\tInfo / Einstellungen / Hilfe"),
    };
    // The whole list is compared at once, so a missing, added or moved line fails as much as a
    // changed text does.
    EXPECT_EQ(shortcutList(), expected);
}

} // namespace

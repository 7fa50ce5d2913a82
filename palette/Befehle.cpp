#include "palette/Befehle.h"

#include <cstring>

namespace {

constexpr QKeyCombination kein{};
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

const Befehlseintrag eintraege[] = {
    {B::StartFertig, 0, "StartFertig1", "Start", nullptr, QKeyCombination(Qt::Key_F9), -1, nullptr, nullptr, -1},
    {B::Trenner, 0, "N5", "-", nullptr, kein, -1, nullptr, nullptr, -1},
    {B::Untermenue, 0, "Strichdicke1", "Strichdicke", nullptr, kein, -1, nullptr, nullptr, -1},
    {B::Dicke, 1, "Dicke1", "&1", "Strichdicke1", ctrl(Qt::Key_1), 10, "Dicke1Btn", "Strichdicke 1", 10},
    {B::Dicke, 2, "Dicke2", "&2", "Strichdicke1", ctrl(Qt::Key_2), 11, "Dicke2Btn", "Strichdicke 2", 11},
    {B::Dicke, 3, "Dicke3", "&3", "Strichdicke1", ctrl(Qt::Key_3), 12, "Dicke3Btn", "Strichdicke 3", 12},
    {B::Dicke, 4, "Dicke4", "&4", "Strichdicke1", ctrl(Qt::Key_4), 13, "Dicke4Btn", "Strichdicke 4", 13},
    {B::Untermenue, 0, "Farbe1", "Farbe", nullptr, kein, -1, nullptr, nullptr, -1},
    {B::Farbe, 1, "MarkCol1", "Transparentes rot", "Farbe1", alt(Qt::Key_1), 4, "MarkCol1Btn", "transparentes rot", 4},
    {B::Farbe, 2, "MarkCol2", "Transparentes gelb", "Farbe1", alt(Qt::Key_2), 5, "MarkCol2Btn", "transparentes gelb", 5},
    {B::Farbe, 3, "MarkCol3", "Transparentes grün", "Farbe1", alt(Qt::Key_3), 6, "MarkCol3Btn", "transparentes grün", 6},
    {B::Farbe, 4, "MarkCol4", "Transparentes blau", "Farbe1", alt(Qt::Key_4), 7, "MarkCol4Btn", "transparentes blau", 7},
    {B::Trenner, 0, "N4", "-", "Farbe1", kein, -1, nullptr, nullptr, -1},
    {B::Farbe, 11, "DeckCol1", "Deckendes rot", "Farbe1", shiftAlt(Qt::Key_1), 0, "DeckCol1Btn", "deckendes rot", 0},
    {B::Farbe, 12, "DeckCol2", "Deckendes gelb", "Farbe1", shiftAlt(Qt::Key_2), 1, "DeckCol2Btn", "deckendes gelb", 1},
    {B::Farbe, 13, "DeckCol3", "Deckendes grün", "Farbe1", shiftAlt(Qt::Key_3), 2, "DeckCol3Btn", "deckendes grün", 2},
    {B::Farbe, 14, "DeckCol4", "Deckendes blau", "Farbe1", shiftAlt(Qt::Key_4), 3, "DeckCol4Btn", "deckendes blau", 3},
    {B::Farbe, 15, "DeckCol5", "Deckendes weiß", "Farbe1", shiftAlt(Qt::Key_5), 8, "DeckCol5Btn", "deckendes weiß", 8},
    {B::Farbe, 16, "DeckCol6", "Deckendes schwarz", "Farbe1", shiftAlt(Qt::Key_6), 9, "DeckCol6Btn", "deckendes schwarz", 9},
    {B::Trenner, 0, "N3", "-", nullptr, kein, -1, nullptr, nullptr, -1},
    {B::Werkzeug, 1, "Stift1", "Stift", nullptr, alt(Qt::Key_S), 14, "StiftBtn", "Zeichenstift", 14},
    {B::Werkzeug, 2, "Radiergummi1", "Radiergummi", nullptr, alt(Qt::Key_G), 15, "SchwammBtn", "Radiergummi", 15},
    {B::Werkzeug, 3, "Linie1", "Linie", nullptr, alt(Qt::Key_L), 16, "LinieBtn", "Linie", 16},
    {B::Werkzeug, 5, "Pfeil1", "Pfeil", nullptr, alt(Qt::Key_P), 17, "PfeilBtn", "Pfeil", 17},
    {B::Werkzeug, 4, "Rechteck1", "Rechteck", nullptr, alt(Qt::Key_R), 18, "RechteckBtn", "Rechteck", 18},
    {B::Werkzeug, 11, "RechteckGefuellt1", "Gefülltes Rechteck", nullptr, shiftAlt(Qt::Key_R), 19,
     "RechteckGefuelltBtn", "gefülltes Rechteck", 19},
    {B::Werkzeug, 10, "Ellipse1", "Ellipse", nullptr, alt(Qt::Key_E), 20, "EllipseBtn", "Ellipse", 20},
    {B::Werkzeug, 12, "EllipseGefuellt1", "Gefüllte Ellipse", nullptr, shiftAlt(Qt::Key_E), 21,
     "EllipseGefuelltBtn", "gefüllte Ellipse", 21},
    {B::Werkzeug, 9, "DoppelPfeil1", "Doppelpfeil", nullptr, alt(Qt::Key_D), 22, "DoppelpfeilBtn", "Doppelpfeil", 22},
    {B::Werkzeug, 6, "Text1", "Text", nullptr, alt(Qt::Key_T), 23, "TextBtn", "Text", 23},
    {B::Werkzeug, 7, "Haekchen1", "Häkchen", nullptr, alt(Qt::Key_H), 24, "HaekchenBtn", "Häkchen", 24},
    {B::Werkzeug, 8, "Kreuz1", "Kreuz", nullptr, alt(Qt::Key_K), 25, "KreuzBtn", "Kreuz", 25},
    {B::Werkzeug, 13, "Bereich1", "Bereich auswählen", nullptr, alt(Qt::Key_B), 26, "BereichBtn",
     "Bereich auswählen für Drucken, Speichern, Zwischenablage", 26},
    {B::Werkzeug, 14, "Lupe1", "Lupe", nullptr, alt(Qt::Key_U), 35, "LupeBtn", "Lupe", 35},
    {B::Werkzeug, 15, "Zoom1", "Zoomansicht", nullptr, ctrl(Qt::Key_Z), -1, "ZoomInBtn", "Zoomansicht hineinzoomen", 27},
    {B::Trenner, 0, "N6", "-", nullptr, kein, -1, nullptr, nullptr, -1},
    {B::Hineinzoomen, 0, "Hineinzoomen1", "Hineinzoomen", nullptr, ctrl(Qt::Key_Plus), 27, nullptr, nullptr, -1},
    {B::Herauszoomen, 0, "Herauszoomen1", "Herauszoomen", nullptr,
     QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash), 28, "ZoomOutBtn",
     "Zoomansicht herauszoomen", 28},
    {B::Trenner, 0, "N2", "-", nullptr, kein, -1, nullptr, nullptr, -1},
    {B::Rueckgaengig, 0, "Rckgngig1", "Rückgängig", nullptr, ctrl(Qt::Key_Backspace), 29, "RueckgaengigBtn",
     "Rückgängig", 29},
    {B::AllesLoeschen, 0, "Alleslschen1", "Alles löschen", nullptr, ctrl(Qt::Key_Delete), 30, "ClearBtn",
     "Alles löschen", 30},
    {B::Drucken, 0, "Drucken1", "Drucken...", nullptr, ctrl(Qt::Key_P), 31, "DruckBtn", "Drucken", 31},
    {B::Speichern, 0, "Speichern1", "Speichern...", nullptr, ctrl(Qt::Key_S), 32, "SaveBtn", "Speichern", 32},
    {B::Zwischenablage, 0, "IndieZwischenablage1", "In die Zwischenablage", nullptr, ctrl(Qt::Key_C), 33, "ClipBtn",
     "In die Zwischenablage", 33},
    {B::Trenner, 0, "N1", "-", nullptr, kein, -1, nullptr, nullptr, -1},
    {B::Info, 0, "Info1", "Info / Einstellungen / Hilfe", nullptr, QKeyCombination(Qt::Key_F1), 34, "InfoBtn",
     "Info / Einstellungen / Hilfe", 34},
};

bool gleich(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

std::span<const Befehlseintrag> Befehlstabelle()
{
    return eintraege;
}

const Befehlseintrag* BefehlMitName(const char* name)
{
    for (const Befehlseintrag& e : eintraege) {
        if (gleich(e.menuItem, name) || gleich(e.button, name))
            return &e;
    }
    return nullptr;
}

const Befehlseintrag* Auswahlbefehl(Befehl art, int wert)
{
    for (const Befehlseintrag& e : eintraege) {
        if (e.befehl == art && e.wert == wert)
            return &e;
    }
    return nullptr;
}

#include "palette/ToolBar.h"

#include <QButtonGroup>
#include <QToolButton>

namespace {

enum class Kind { Separator, WidthGroup, ColourGroup, ToolGroup, ZoomPair, Push };

struct ButtonSpec {
    const char* name;
    const char* hint;
    int image;
};

struct Row {
    Kind kind;
    ButtonSpec left;
    ButtonSpec right;
};

// Separators are 9 pixels high after the width group and 8 after the others.
constexpr int separatorHeight(Kind before)
{
    return before == Kind::WidthGroup ? 9 : 8;
}

const Row rows[] = {
    {Kind::WidthGroup, {"Dicke1Btn", "Strichdicke 1", 10}, {"Dicke2Btn", "Strichdicke 2", 11}},
    {Kind::WidthGroup, {"Dicke3Btn", "Strichdicke 3", 12}, {"Dicke4Btn", "Strichdicke 4", 13}},
    {Kind::Separator, {}, {}},
    {Kind::ColourGroup, {"MarkCol1Btn", "transparentes rot", 4}, {"DeckCol1Btn", "deckendes rot", 0}},
    {Kind::ColourGroup, {"MarkCol2Btn", "transparentes gelb", 5}, {"DeckCol2Btn", "deckendes gelb", 1}},
    {Kind::ColourGroup, {"MarkCol3Btn", "transparentes grün", 6}, {"DeckCol3Btn", "deckendes grün", 2}},
    {Kind::ColourGroup, {"MarkCol4Btn", "transparentes blau", 7}, {"DeckCol4Btn", "deckendes blau", 3}},
    {Kind::ColourGroup, {"DeckCol5Btn", "deckendes weiß", 8}, {"DeckCol6Btn", "deckendes schwarz", 9}},
    {Kind::Separator, {}, {}},
    {Kind::ToolGroup, {"StiftBtn", "Zeichenstift", 14}, {"SchwammBtn", "Radiergummi", 15}},
    {Kind::ToolGroup, {"LinieBtn", "Linie", 16}, {"PfeilBtn", "Pfeil", 17}},
    {Kind::ToolGroup, {"RechteckBtn", "Rechteck", 18}, {"RechteckGefuelltBtn", "gefülltes Rechteck", 19}},
    {Kind::ToolGroup, {"EllipseBtn", "Ellipse", 20}, {"EllipseGefuelltBtn", "gefüllte Ellipse", 21}},
    {Kind::ToolGroup, {"DoppelpfeilBtn", "Doppelpfeil", 22}, {"TextBtn", "Text", 23}},
    {Kind::ToolGroup, {"HaekchenBtn", "Häkchen", 24}, {"KreuzBtn", "Kreuz", 25}},
    {Kind::ToolGroup,
     {"BereichBtn", "Bereich auswählen für Drucken, Speichern, Zwischenablage", 26},
     {"LupeBtn", "Lupe", 35}},
    {Kind::Separator, {}, {}},
    {Kind::ZoomPair, {"ZoomInBtn", "Zoomansicht hineinzoomen", 27}, {"ZoomOutBtn", "Zoomansicht herauszoomen", 28}},
    {Kind::Separator, {}, {}},
    {Kind::Push, {"RueckgaengigBtn", "Rückgängig", 29}, {"ClearBtn", "Alles löschen", 30}},
    {Kind::Push, {"DruckBtn", "Drucken", 31}, {"SaveBtn", "Speichern", 32}},
    {Kind::Push, {"ClipBtn", "In die Zwischenablage", 33}, {"InfoBtn", "Info / Einstellungen / Hilfe", 34}},
};

} // namespace

ToolBar::ToolBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar1"));
    auto* widths = new QButtonGroup(this);
    auto* colours = new QButtonGroup(this);
    auto* tools = new QButtonGroup(this);

    auto addButton = [this](const ButtonSpec& spec, int x, int y) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setToolTip(QString::fromUtf8(spec.hint));
        button->setAutoRaise(true);
        button->setGeometry(x, y, ButtonWidth, ButtonHeight);
        return button;
    };

    int y = 0;
    Kind previous = Kind::Separator;
    for (const Row& row : rows) {
        if (row.kind == Kind::Separator) {
            y += separatorHeight(previous);
            previous = row.kind;
            continue;
        }
        QToolButton* left = addButton(row.left, 0, y);
        QToolButton* right = addButton(row.right, ButtonWidth, y);
        QButtonGroup* group = row.kind == Kind::WidthGroup    ? widths
                              : row.kind == Kind::ColourGroup ? colours
                              : row.kind == Kind::ToolGroup   ? tools
                                                              : nullptr;
        if (group) {
            for (QToolButton* button : {left, right}) {
                button->setCheckable(true);
                group->addButton(button);
            }
        } else if (row.kind == Kind::ZoomPair) {
            // Zooming in is a tool of its own; zooming out is a plain command.
            left->setCheckable(true);
            tools->addButton(left);
        }
        y += ButtonHeight;
        previous = row.kind;
    }
    resize(2 * ButtonWidth, y);
}

QToolButton* ToolBar::Button(const QString& name) const
{
    return findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}

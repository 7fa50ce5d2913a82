#include "palette/ToolBar.h"

#include "palette/Befehle.h"
#include "palette/ImageList.h"

#include <QButtonGroup>
#include <QToolButton>

namespace {

// Rows of two buttons from top to bottom; nullptr marks a separator.
struct Row {
    const char* left;
    const char* right;
};

const Row rows[] = {
    {"Dicke1Btn", "Dicke2Btn"},
    {"Dicke3Btn", "Dicke4Btn"},
    {nullptr, nullptr},
    {"MarkCol1Btn", "DeckCol1Btn"},
    {"MarkCol2Btn", "DeckCol2Btn"},
    {"MarkCol3Btn", "DeckCol3Btn"},
    {"MarkCol4Btn", "DeckCol4Btn"},
    {"DeckCol5Btn", "DeckCol6Btn"},
    {nullptr, nullptr},
    {"StiftBtn", "SchwammBtn"},
    {"LinieBtn", "PfeilBtn"},
    {"RechteckBtn", "RechteckGefuelltBtn"},
    {"EllipseBtn", "EllipseGefuelltBtn"},
    {"DoppelpfeilBtn", "TextBtn"},
    {"HaekchenBtn", "KreuzBtn"},
    {"BereichBtn", "LupeBtn"},
    {nullptr, nullptr},
    {"ZoomInBtn", "ZoomOutBtn"},
    {nullptr, nullptr},
    {"RueckgaengigBtn", "ClearBtn"},
    {"DruckBtn", "SaveBtn"},
    {"ClipBtn", "InfoBtn"},
};

// Separators are 9 pixels high after the width group and 8 after the others.
constexpr int separatorHeight(bool afterWidths)
{
    return afterWidths ? 9 : 8;
}

} // namespace

ToolBar::ToolBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar1"));
    // Exactly one button of each selection group is down.
    QButtonGroup* groups[] = {new QButtonGroup(this), new QButtonGroup(this), new QButtonGroup(this)};
    m_werkzeuge = groups[2];
    auto groupOf = [&groups](Befehl befehl) -> QButtonGroup* {
        switch (befehl) {
        case Befehl::Dicke:
            return groups[0];
        case Befehl::Farbe:
            return groups[1];
        case Befehl::Werkzeug:
            return groups[2];
        default:
            return nullptr;
        }
    };

    auto addButton = [&](const char* name, int x, int y) {
        const Befehlseintrag* eintrag = BefehlMitName(name);
        Q_ASSERT(eintrag);
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromUtf8(eintrag->hint));
        button->setAutoRaise(true);
        button->setIcon(ImageList1(eintrag->buttonBild));
        button->setIconSize(QSize(18, 18));
        button->setGeometry(x, y, ButtonWidth, ButtonHeight);
        if (QButtonGroup* group = groupOf(eintrag->befehl)) {
            button->setCheckable(true);
            group->addButton(button);
        }
        connect(button, &QToolButton::clicked, this, [this, eintrag] { emit befehl(*eintrag); });
    };

    int y = 0;
    bool afterWidths = true;
    for (const Row& row : rows) {
        if (!row.left) {
            y += separatorHeight(afterWidths);
            afterWidths = false;
            continue;
        }
        addButton(row.left, 0, y);
        addButton(row.right, ButtonWidth, y);
        y += ButtonHeight;
    }
    resize(2 * ButtonWidth, y);
}

QToolButton* ToolBar::Button(const QString& name) const
{
    return findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}

void ToolBar::WerkzeugeFreigeben()
{
    m_werkzeuge->setExclusive(false);
    for (QAbstractButton* button : m_werkzeuge->buttons())
        button->setChecked(false);
    m_werkzeuge->setExclusive(true);
}

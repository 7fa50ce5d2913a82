#include "palette/ToolBar.h"

#include "controls/Accessibility.h"
#include "palette/Befehle.h"
#include "palette/ImageList.h"
#include "palette/PaletteButton.h"

#include <QButtonGroup>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// Separators divide the groups: widths, colours, tools, zoom, commands.
constexpr int rowsBeforeSeparator[] = { 2, 7, 14, 15 };

// The separator after the widths is 9 pixels high, the others 8.
constexpr int separatorHeight(int rowBefore)
{
    return rowBefore == rowsBeforeSeparator[0] ? 9 : 8;
}

// The top of a row of buttons within the toolbar.
constexpr int rowTop(int row)
{
    // Rows count from 1. Row 8 starts at 7 * 24 = 168, plus 9 for the separator after row 2 and 8
    // for the one after row 7: 185.
    int top = (row - 1) * ToolBar::ButtonHeight;
    for (int before : rowsBeforeSeparator) {
        if (before < row)
            top += separatorHeight(before);
    }
    return top;
}

bool beforeInToolbar(const Befehlseintrag* a, const Befehlseintrag* b)
{
    // Equal cells compare false both ways, as std::sort requires of a strict ordering.
    return a->cell.row != b->cell.row ? a->cell.row < b->cell.row : a->cell.column < b->cell.column;
}

// Screen readers take it for the tool bar it is.
class ToolBarAccessible : public QAccessibleWidget {
public:
    explicit ToolBarAccessible(ToolBar* toolBar)
        : QAccessibleWidget(toolBar, QAccessible::ToolBar)
    {
    }
};

} // namespace

ToolBar::ToolBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar1"));
    installAccessible<ToolBar, ToolBarAccessible>();
    // Exactly one button of each selection group is down.
    QButtonGroup* groups[] = { new QButtonGroup(this), new QButtonGroup(this), new QButtonGroup(this) };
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

    // Made row by row, left to right, so that Tab walks them in that order.
    std::vector<const Befehlseintrag*> cells;
    for (const Befehlseintrag& eintrag : Befehlstabelle()) {
        if (eintrag.button)
            cells.push_back(&eintrag);
    }
    std::sort(cells.begin(), cells.end(), beforeInToolbar);

    int bottom = 0;
    for (const Befehlseintrag* eintrag : cells) {
        auto* button = new PaletteButton(this);
        button->setObjectName(QString::fromLatin1(eintrag->button));
        const QString hint = QString::fromUtf8(eintrag->hint);
        button->setToolTip(hint);
        nameAfterHint(*button, hint);
        button->setAutoRaise(true);
        button->setIcon(ImageList1(eintrag->buttonImage));
        button->setIconSize(QSize(18, 18));
        button->setGeometry(
            eintrag->cell.column * ButtonWidth, rowTop(eintrag->cell.row), ButtonWidth, ButtonHeight);
        if (QButtonGroup* group = groupOf(eintrag->befehl)) {
            button->setCheckable(true);
            group->addButton(button);
        }
        connect(button, &QToolButton::clicked, this, [this, eintrag] { emit befehl(*eintrag); });
        bottom = std::max(bottom, rowTop(eintrag->cell.row) + ButtonHeight);
    }
    resize(2 * ButtonWidth, bottom);
}

QToolButton* ToolBar::Button(const QString& name) const
{
    return findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}

void ToolBar::WerkzeugeFreigeben()
{
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop and restored afterwards. setChecked does not emit clicked, so no command runs.
    m_werkzeuge->setExclusive(false);
    for (QAbstractButton* button : m_werkzeuge->buttons())
        button->setChecked(false);
    m_werkzeuge->setExclusive(true);
}

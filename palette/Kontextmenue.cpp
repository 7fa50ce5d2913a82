#include "palette/Kontextmenue.h"

#include "palette/Befehle.h"
#include "palette/ImageList.h"
#include "palette/OpeningRelease.h"

#include <QActionGroup>
#include <QKeyEvent>

namespace {

// The zoom items name keys, not characters: one key gives "=" on a US layout
// and "+" on a German one, and the keypad's slash is not the main keyboard's.
// Qt's shortcuts match characters and lose the keypad on X11, so the key
// handlers of both windows take these keys and the items only show them.
bool zeigtNurTaste(Befehl befehl)
{
    return befehl == Befehl::Hineinzoomen || befehl == Befehl::Herauszoomen;
}

} // namespace

Kontextmenue::Kontextmenue(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupMenu1"));
    new OpeningRelease(*this);
    QHash<int, QActionGroup*> gruppen;
    QHash<QString, QMenu*> untermenues;
    for (const Befehlseintrag& eintrag : Befehlstabelle()) {
        const QString name = QString::fromLatin1(eintrag.menuItem);
        QMenu* menu = eintrag.submenu ? untermenues.value(QString::fromLatin1(eintrag.submenu)) : this;
        QAction* item = nullptr;
        switch (eintrag.befehl) {
        case Befehl::Trenner:
            item = menu->addSeparator();
            break;
        case Befehl::Untermenue: {
            QMenu* unter = menu->addMenu(QString::fromUtf8(eintrag.caption));
            unter->setObjectName(name);
            untermenues.insert(name, unter);
            item = unter->menuAction();
            break;
        }
        default: {
            item = menu->addAction(ImageList1(eintrag.menuImage), QString::fromUtf8(eintrag.caption));
            if (eintrag.shortcut != QKeyCombination()) {
                item->setShortcut(QKeySequence(eintrag.shortcut));
                if (!zeigtNurTaste(eintrag.befehl))
                    m_shortcutItems.append(item);
            }
            const bool radio = eintrag.befehl == Befehl::Dicke || eintrag.befehl == Befehl::Farbe
                || eintrag.befehl == Befehl::Werkzeug;
            if (radio) {
                QActionGroup*& gruppe = gruppen[int(eintrag.befehl)];
                if (!gruppe)
                    gruppe = new QActionGroup(this);
                item->setCheckable(true);
                gruppe->addAction(item);
            }
            const Befehlseintrag* ziel = &eintrag;
            connect(item, &QAction::triggered, this, [this, ziel] { emit befehl(*ziel); });
            break;
        }
        }
        item->setObjectName(name);
        m_items.insert(name, item);
    }
}

QAction* Kontextmenue::Item(const QString& name) const
{
    return m_items.value(name);
}

QList<QAction*> Kontextmenue::ItemsMitShortcut() const
{
    return m_shortcutItems;
}

bool Kontextmenue::IstShortcut(const QKeyEvent& event) const
{
    const QKeySequence taste(event.keyCombination());
    for (const QAction* item : m_shortcutItems) {
        if (item->shortcut().matches(taste) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}

#pragma once

#include <QHash>
#include <QMenu>

struct Befehlseintrag;
class QAction;
class QKeyEvent;

// The palette's context menu, shared by the drawing surface. Its items and
// submenus are built from the command table; each radio group marks one item.
class Kontextmenue : public QMenu {
    Q_OBJECT
public:
    explicit Kontextmenue(QWidget* parent);

    // The item of that object name ("StartFertig1", "Dicke3", ...); null when there is none.
    QAction* Item(const QString& name) const;
    // Every item whose shortcut the windows take as it stands, for the windows
    // in which the shortcuts work. The zoom items only show their keys.
    QList<QAction*> ItemsMitShortcut() const;
    // Whether the key is the shortcut of an item; menu shortcuts go before the focused control.
    bool IstShortcut(const QKeyEvent& event) const;

signals:
    void befehl(const Befehlseintrag& eintrag);

private:
    QHash<QString, QAction*> m_items;
    QList<QAction*> m_shortcutItems;
};

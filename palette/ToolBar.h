#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;
struct Befehlseintrag;

// The palette's flat toolbar: two buttons per row, groups divided by
// separators, laid out at the designed positions.
class ToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 25;
    static constexpr int ButtonHeight = 24;

    explicit ToolBar(QWidget* parent = nullptr);

    // The button of that name ("InfoBtn", "Dicke1Btn", ...); null when there is none.
    QToolButton* Button(const QString& name) const;

    // Releases every button of the tool group, so that none is down.
    void WerkzeugeFreigeben();

signals:
    // A button was clicked; the palette runs the entry's command.
    void befehl(const Befehlseintrag& eintrag);

private:
    QButtonGroup* m_werkzeuge = nullptr;
};

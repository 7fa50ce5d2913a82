#pragma once

#include <QFrame>
#include <QLabel>

// One edge of the area frame: a dotted line, black on white, one pixel thick.
class DottedEdge : public QWidget {
    Q_OBJECT
public:
    explicit DottedEdge(QWidget* parent, const char* name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A read-out panel over the picture: bold, plain text, ignores the pointer.
QLabel* InfoPanel(QWidget* parent, const char* name, int width, int height, Qt::Alignment align, bool border);
// A label inside a read-out panel, at its designed place.
QLabel* PanelLabel(
    QWidget* panel, const char* name, int x, int y, int width, int height, Qt::Alignment align);

/*
 * Builds the small widgets that lie over the picture: the dotted edges of the area frame and the
 * read-out panels with their labels. Edges and panels start hidden and let the mouse through, so
 * pointer events still reach the view beneath. Each widget belongs to the parent it is given,
 * which deletes it. A panel must exist before its labels, because they are its children and take
 * over its font.
 */
#include "surface/Overlays.h"

#include <QPainter>

DottedEdge::DottedEdge(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void DottedEdge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Every other pixel black, counted along the edge from its start.
    const bool horizontal = width() >= height();
    // The longer side sets the direction. A length of 5 gets black at 0, 2 and 4, over the white
    // laid down first.
    const int length = horizontal ? width() : height();
    for (int i = 0; i < length; i += 2)
        painter.fillRect(horizontal ? QRect(i, 0, 1, height()) : QRect(0, i, width(), 1), Qt::black);
}

QLabel* InfoPanel(QWidget* parent, const char* name, int width, int height, Qt::Alignment align, bool border)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setTextFormat(Qt::PlainText);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->setAutoFillBackground(true);
    panel->setFont(QFont(QStringLiteral("MS Sans Serif"), 8, QFont::Bold));
    panel->setAlignment(align | Qt::AlignVCenter);
    if (border)
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->resize(width, height);
    panel->hide();
    return panel;
}

QLabel* PanelLabel(QWidget* panel, const char* name, int x, int y, int width, int height, Qt::Alignment align)
{
    auto* label = new QLabel(panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(x, y, width, height);
    label->setFont(panel->font());
    return label;
}

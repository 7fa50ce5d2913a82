/*
 * Makes a text label act as a web link for mouse, keyboard and screen reader. A left-button
 * release emits clicked() directly, while the keys and the accessible press action reach the same
 * signal through follow(). The accessible interface comes from a factory that the LinkLabel
 * constructor installs.
 */
#include "controls/LinkLabel.h"

#include "controls/Accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

class LinkAccessible : public PressableAccessible {
public:
    explicit LinkAccessible(LinkLabel* link)
        : PressableAccessible(link, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // A name set on the widget wins over the caption.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return spokenName(link()->text());
        return PressableAccessible::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = PressableAccessible::state();
        state.linked = true;
        return state;
    }

protected:
    void press() override
    {
        link()->follow();
    }

private:
    LinkLabel* link() const
    {
        // The cast holds because the factory builds this interface only for class LinkLabel.
        return static_cast<LinkLabel*>(widget());
    }
};

} // namespace

ClickableLabel::ClickableLabel(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The release also arrives here after the pointer was dragged off the label; the position test
    // keeps that from clicking.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

LinkLabel::LinkLabel(QWidget* parent)
    : ClickableLabel(parent)
{
    installAccessible<LinkLabel, LinkAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
}

void LinkLabel::follow()
{
    emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key follows the link once; its repeats are still accepted, so they don't pass to
        // the parent.
        if (!event->isAutoRepeat())
            follow();
        event->accept();
        return;
    default:
        ClickableLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    ClickableLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Painted after the label, so the frame lies on top.
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

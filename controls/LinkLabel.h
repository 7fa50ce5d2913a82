#pragma once

#include <QLabel>

// A label that emits clicked() when the left button is released over it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A web link shown as a label: blue, underlined, with the hand cursor. Tab
// reaches it, a focus frame shows it has the focus, Return, Enter and Space
// follow it; screen readers know it as a link they can press.
class LinkLabel : public ClickableLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    // Follows the link as a click does.
    void follow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

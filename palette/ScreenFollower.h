#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// Keeps a window where its user can reach it while screens come and go or
// change their size or scale: after each change, a window that is no longer
// reachable is moved back onto a screen. Where the window system places
// windows itself (Wayland), the move does nothing and its compositor keeps
// the window on an output.
class ScreenFollower : public QObject {
public:
    explicit ScreenFollower(QWidget& window);

private:
    void watch(QScreen* screen);
    void screensChanged();

    QWidget& m_window;
    // Changes come in bursts (a screen removed resizes the others); one look after them.
    bool m_lookPending = false;
};

// Where a window with that frame goes: unchanged where it is reachable on a
// screen, its left and right edges within the screen and its top at least
// 21 pixels above the screen's bottom; else moved the least onto the screen
// it overlaps most, the primary one when it overlaps none.
QPoint reachablePosition(const QRect& frame, const QList<QRect>& screens, const QRect& primary);

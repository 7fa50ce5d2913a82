#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// Keeps a window where its user can reach it while screens come and go or
// change their size or scale: after each change, a window that is no longer
// reachable is moved back onto a screen. A Wayland compositor places windows
// itself and tells a client nothing of where a window is (Qt's idea of the
// window's output follows the program's own moves there): when an output went
// away or changed its size or scale, the window is mapped anew, which the
// compositor places whole on an output; while a dialog is open, once it closed.
class ScreenFollower : public QObject {
public:
    explicit ScreenFollower(QWidget& window);

private:
    void watch(QScreen* screen);
    // A screen changed; `shrinking` when one went away or changed its size
    // or scale, which may leave the window off it.
    void screensChanged(bool shrinking);
    void lookAfterChanges();

    QWidget& m_window;
    // Changes come in bursts (a screen removed resizes the others); one look after them.
    bool m_lookPending = false;
    bool m_shrinking = false;
};

// Where a window with that frame goes: unchanged where it is reachable on a
// screen, its left and right edges within the screen and its top at least
// 21 pixels above the screen's bottom; else moved the least onto the screen
// it overlaps most, the primary one when it overlaps none.
QPoint reachablePosition(const QRect& frame, const QList<QRect>& screens, const QRect& primary);

#pragma once

#include <QObject>

class QWidget;

// A window brought to the front at the user's request from another process.
// On X11 the window manager weighs such a request by the time of the input
// that made it, against the time the user last worked in the window in
// front: a request with an old time only marks the window as wanting
// attention. The asking process records the time of its user's input and
// hands it over; elsewhere the time is 0, unknown, and the window system
// decides as it will.

// Records the window system's time of the last key or button event the
// application receives while it lives; 0 until one, and always 0 outside X11,
// whose times are the only ones another process can use.
class InputTimeRecorder : public QObject {
public:
    InputTimeRecorder();

    quint32 lastTime() const
    {
        return m_lastTime;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint32 m_lastTime = 0;
};

// Raises the window and activates it; the window manager hands the focus on
// to a modal dialog open above it. With a userTime (the X server time of the
// input that asked) the activation goes to the window manager as at that
// time.
void bringToFront(QWidget& window, quint32 userTime);

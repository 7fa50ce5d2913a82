#pragma once

#include <QObject>

class QWidget;
class Surface;

// A Wayland compositor shows above a full-screen window only the windows tied
// to it. While the surface is shown, every other window that comes up (the
// dialogs, the message boxes) is tied to the palette, which is tied to the
// surface; where the compositor gives such a window no keyboard of its own
// (wlroots), it is handed the keyboard once it is shown. Other window systems
// keep their own stacking and focus: there it does nothing.
class DialogsAboveSurface : public QObject {
public:
    DialogsAboveSurface(QWidget& palette, const Surface& surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the keyboard to the window shown with the title once the
    // compositor lists it.
    void focusWhenListed(QWidget& window);

    QWidget& m_palette;
    const Surface& m_surface;
};

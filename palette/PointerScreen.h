#pragma once

#include <QObject>
#include <QPointer>

class QScreen;
class QWidget;
class QWindow;

// The screen under the pointer, as far as the window system tells it. X11
// tells where the pointer is. A Wayland compositor tells a client nothing of
// the pointer outside its own windows: there it is the screen of the window of
// the program that the pointer last entered (the palette or the surface), and
// before it entered any, the screen the compositor put the palette on. Qt's
// idea of a window's screen there follows the program's own moves of it,
// which the compositor ignores: where the compositor lists its windows
// (wlroots), its list tells.
class PointerScreen : public QObject {
public:
    explicit PointerScreen(QWidget& palette);

    // Null when the pointer is on no screen (between monitors of different sizes).
    QScreen* screen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_palette;
    QPointer<QWindow> m_entered;
};

// The screen a pass freezes by BildschirmMode: with ScreenMode::Pointer the
// pointer's screen when it is known, else the primary one. The pointer is
// looked for only when it counts: on Wayland that asks the compositor.
QScreen* frozenScreen(int screenMode, const PointerScreen& pointer);

#pragma once

#include <QObject>
#include <QPointer>

class QScreen;
class QWidget;

// The screen under the pointer, as far as the window system tells it. X11
// tells where the pointer is. A Wayland compositor tells a client nothing of
// the pointer outside its own windows: there it is the screen of the window of
// the program that the pointer last entered (the palette or the surface), and
// before it entered any, the screen the compositor put the palette on.
class PointerScreen : public QObject {
public:
    explicit PointerScreen(QWidget& palette);

    // Null when the pointer is on no screen (between monitors of different sizes).
    QScreen* screen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_palette;
    QPointer<QScreen> m_entered;
};

// The screen a pass freezes by BildschirmMode: with ScreenMode::Pointer the
// pointer's screen when it is known, else the primary one.
QScreen* frozenScreen(int screenMode, QScreen* pointerScreen);

/*
 * Keeps one process-wide screen choice: setWorkScreen stores it, workScreen reads it, and
 * FensterZentrieren centres windows on it.
 */
#include "app/WorkScreen.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// A screen that goes away leaves the primary one.
QPointer<QScreen>& passScreen()
{
    static QPointer<QScreen> screen;
    return screen;
}

} // namespace

QScreen* workScreen()
{
    return passScreen() ? passScreen().data() : QGuiApplication::primaryScreen();
}

void setWorkScreen(QScreen* screen)
{
    passScreen() = screen;
}

void FensterZentrieren(QWidget& fenster)
{
    if (const QScreen* bildschirm = workScreen()) {
        // The frame includes the title bar, and move() places the frame's corner, so the two fit
        // together.
        QRect rahmen = fenster.frameGeometry();
        rahmen.moveCenter(bildschirm->availableGeometry().center());
        fenster.move(rahmen.topLeft());
    }
}

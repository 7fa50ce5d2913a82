#pragma once

#include "drawing/PortalScreenshot.h"
#include "gdi/Bitmap.h"

#include <QImage>

class QScreen;

#include <functional>
#include <memory>

// A stand-in for the screen: the picture it shows in device pixels, a null
// image for a screen that cannot be read, or the desktop's question.
using ScreenReader = std::function<ScreenAnswer()>;

// What reading the screen gave: the picture, empty when the screen cannot
// be read, with `refused` when the desktop said no; or, where the desktop
// first asks its user whether the program may have it, the question, whose
// yes means the screen may be read now.
struct ScreenRead {
    gdi::Bitmap picture;
    std::unique_ptr<DesktopQuestion> question;
    bool refused = false;
};

// Reads a screen (the primary one when null) in device pixels, on X11
// straight from the X server into the picture's tiles.
ScreenRead readScreen(QScreen* screen);
// Connects to the X server, or on Wayland to the compositor, and prepares
// what reading the screen needs, so that the first read finds it ready;
// does nothing where only the portal reads the screen.
void prepareScreenRead();
// Makes the memory the next read writes into resident and asks the
// compositor's read for its frame; called while the program waits before
// reading, so that the read does not wait for them.
void prepareScreenMemory(QScreen* screen);
// The size of a screen (the primary one when null) in device pixels.
QSize screenSize(QScreen* screen);
QSize primaryScreenSize();

// Replaces the screen reader (tests hand in a known picture); an empty
// function restores the real one.
void setScreenReader(ScreenReader reader);

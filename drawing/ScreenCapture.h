#pragma once

#include <QImage>

#include <functional>

// Reads the primary screen in device pixels. Returns a null image when the
// screen cannot be read.
using ScreenReader = std::function<QImage()>;

QImage readPrimaryScreen();
// The size of the primary screen in device pixels.
QSize primaryScreenSize();

// Replaces the screen reader (tests hand in a known picture); an empty
// function restores the real one.
void setScreenReader(ScreenReader reader);

/*
 * Tells Wayland by the start of Qt's platform name, so wayland-egl counts too.
 */
#include "drawing/WindowSystem.h"

#include <QGuiApplication>

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

/*
 * Turns a screen choice into its word and back; matching is exact, so "Pointer" gives nullopt, not
 * a default.
 */
#include "app/ScreenMode.h"

std::optional<int> screenModeNamed(QStringView word)
{
    if (word == u"primary")
        return ScreenMode::Primary;
    if (word == u"pointer")
        return ScreenMode::Pointer;
    return std::nullopt;
}

QString screenModeName(int mode)
{
    return mode == ScreenMode::Pointer ? QStringLiteral("pointer") : QStringLiteral("primary");
}

#pragma once

#include "app/ScreenMode.h"

// The values of MauszeigerMode: the normal pointer over the picture, or the
// pointer hidden so that only the tool feedback shows.
namespace PointerMode {
inline constexpr int Normal = 1;
inline constexpr int Hidden = 2;
} // namespace PointerMode

// The settings the program consults while it runs. The palette holds the one
// copy for the whole run and hands it to the surface and the settings dialog;
// it is read at the palette's first activation and written when it closes.
// The member initializers are the start values of a first run.
struct ProgramSettings {
    int MauszeigerMode = PointerMode::Normal;
    // Start a drawing pass by itself shortly after the first activation.
    bool AutoOpen = false;
    // "Fertig" ends the program instead of returning to the idle palette.
    bool AutoClose = false;
    // The mouse wheel zooms the picture.
    bool MausradZoom = true;
    // Width code 1 to 4.
    int StiftdickeMode = 3;
    // Colour code: 1 to 4 transparent, 11 to 16 opaque, 0 picked from the picture.
    int FarbMode = 1;
    // The screen a pass freezes; any value other than ScreenMode::Pointer
    // acts as the primary one.
    int BildschirmMode = ScreenMode::Primary;

    friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

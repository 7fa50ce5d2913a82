#pragma once

// Program-wide settings, alive for the whole run. They start with these values,
// are read at the palette's first activation and written when it closes.

// The values of MauszeigerMode: the normal pointer over the picture, or the
// pointer hidden so that only the tool feedback shows.
namespace PointerMode {
inline constexpr int Normal = 1;
inline constexpr int Hidden = 2;
} // namespace PointerMode

inline int MauszeigerMode = PointerMode::Normal;
// Start a drawing pass by itself shortly after the first activation.
inline bool AutoOpen = false;
// "Fertig" ends the program instead of returning to the idle palette.
inline bool AutoClose = false;
// The mouse wheel zooms the picture.
inline bool MausradZoom = true;
// Width code 1 to 4.
inline int StiftdickeMode = 3;
// Colour code: 1 to 4 transparent, 11 to 16 opaque, 0 picked from the picture.
inline int FarbMode = 1;

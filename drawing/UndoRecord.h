#pragma once

#include "gdi/Bitmap.h"

struct DrawingState;

// Where the surface's pointer feedback lies and the anchor of the gesture in
// progress; -1 means none.
struct PointerPoints {
    int AktX = -1;
    int AktY = -1;
    int StartX = -1;
    int StartY = -1;
    bool operator==(const PointerPoints&) const = default;
};

// The one level of undo: what a press on the surface may change, as it was
// just before the press. The picture still shows the pointer feedback of that
// moment, at the points kept with it and in the width kept with it, so that
// whoever restores it can take that feedback off.
struct UndoRecord {
    gdi::Bitmap UndoBmp;
    int VorigesWerkzeug = 0;
    int previousWidth = 0;
    gdi::Rect VorigerBereich { -1, -1, -1, -1 };
    int VorigesAktX = -1;
    int VorigesAktY = -1;
    int VorigesStartX = -1;
    int VorigesStartY = -1;

    // Keeps the picture, the points and the state's tool, width and area. The
    // picture shares its tiles with the one drawn on, until a stroke gives the
    // tiles it touches copies of their own.
    void take(const gdi::Bitmap& picture, PointerPoints points, const DrawingState& state);
    // Keeps the picture and the points again, the rest as taken.
    void retake(const gdi::Bitmap& picture, PointerPoints points);
    // Puts the tool, the width and the area back into the state and the
    // picture into `picture`, sharing its tiles; returns the points. The
    // record stays as it is, so restoring again gives the same. The width is
    // the measure of the kept feedback: once that is off, the width command
    // applies the current width again, which undo does not change.
    PointerPoints restore(DrawingState& state, gdi::Bitmap& picture) const;
};

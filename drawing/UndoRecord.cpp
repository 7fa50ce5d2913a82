/*
 * Copies the tool, width, area, picture and pointer points into the record and back; take fills in
 * all of them, leaving picture and points to retake.
 */
#include "drawing/UndoRecord.h"

#include "drawing/DrawingState.h"

void UndoRecord::take(const gdi::Bitmap& picture, PointerPoints points, const DrawingState& state)
{
    VorigesWerkzeug = state.Werkzeug;
    previousWidth = state.Strichdicke;
    VorigerBereich = state.Bereich;
    retake(picture, points);
}

void UndoRecord::retake(const gdi::Bitmap& picture, PointerPoints points)
{
    VorigesAktX = points.AktX;
    VorigesAktY = points.AktY;
    VorigesStartX = points.StartX;
    VorigesStartY = points.StartY;
    UndoBmp = picture;
}

PointerPoints UndoRecord::restore(DrawingState& state, gdi::Bitmap& picture) const
{
    state.Bereich = VorigerBereich;
    state.Werkzeug = VorigesWerkzeug;
    state.Strichdicke = previousWidth;
    picture = UndoBmp;
    // The points are returned rather than stored, so the caller has to put them back itself.
    return { VorigesAktX, VorigesAktY, VorigesStartX, VorigesStartY };
}

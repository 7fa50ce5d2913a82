#pragma once

#include "drawing/DrawingTables.h"
#include "gdi/Bitmap.h"
#include "gdi/Canvas.h"

// What the surface draws with and on: the current tool, width, colour and pen
// mode, the selected area, the zoom and magnifier fields, and the pictures of
// the drawing pass. The palette owns it and sets it through its commands; the
// surface draws by it and keeps the area and the undo picture up to date.
struct DrawingState {
    gdi::Bitmap AusgabeBmp;
    gdi::Bitmap OrigBmp;
    gdi::Bitmap UndoBmp;
    int Strichdicke = 0;
    gdi::RasterOp StiftModus = gdi::R2_BLACK;
    gdi::Color Farbe = 0;
    int LupenFaktor = 0;
    float ZoomFaktor = 0.0f;
    int ZoomStufe = 0;
    int VorigesWerkzeug = 0;
    // The stroke width at the last press: the feedback in the undo picture has its size.
    int VorigeStrichdicke = 0;
    int Werkzeug = 0;
    int WerkzeugVorZoom = 0;
    gdi::Rect VorigerBereich{-1, -1, -1, -1};
    gdi::Rect Bereich{-1, -1, -1, -1};
};

// Whether an area is selected: Left >= 0, Top >= 0, Right >= 2, Bottom >= 0.
// An area that covers only the column x = 0 counts as none.
bool BereichGueltig(const gdi::Rect& bereich);

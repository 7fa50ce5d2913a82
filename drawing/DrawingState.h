#pragma once

#include "drawing/DrawingTables.h"
#include "drawing/UndoRecord.h"
#include "gdi/Bitmap.h"
#include "gdi/Canvas.h"

// What the surface draws with and on: the current tool, width, colour and pen
// mode, the selected area, the zoom and magnifier fields, the pictures of the
// drawing pass and its undo record. The palette owns it and sets it through
// its commands; the surface draws by it and keeps the area and the undo
// record up to date.
struct DrawingState {
    gdi::Bitmap AusgabeBmp;
    gdi::Bitmap OrigBmp;
    int Strichdicke = 0;
    gdi::RasterOp StiftModus = gdi::R2_BLACK;
    gdi::Color Farbe = 0;
    int LupenFaktor = 0;
    float ZoomFaktor = 0.0f;
    int ZoomStufe = 0;
    int Werkzeug = 0;
    int WerkzeugVorZoom = 0;
    gdi::Rect Bereich { -1, -1, -1, -1 };
    // The state of the last press on the surface.
    UndoRecord undo;
};

// Whether an area is selected: Left >= 0, Top >= 0, Right >= 2, Bottom >= 0.
// An area that covers only the column x = 0 counts as none.
bool BereichGueltig(const gdi::Rect& area);

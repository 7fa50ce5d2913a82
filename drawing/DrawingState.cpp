/*
 * Checks each edge against its own minimum; Bereich's initial -1 values fail.
 */
#include "drawing/DrawingState.h"

bool BereichGueltig(const gdi::Rect& area)
{
    return area.Left >= 0 && area.Top >= 0 && area.Right >= 2 && area.Bottom >= 0;
}

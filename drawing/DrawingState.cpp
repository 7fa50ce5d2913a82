#include "drawing/DrawingState.h"

bool BereichGueltig(const gdi::Rect& bereich)
{
    return bereich.Left >= 0 && bereich.Top >= 0 && bereich.Right >= 2 && bereich.Bottom >= 0;
}

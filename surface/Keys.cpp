// The key handlers of the surface, and the key steps the palette asks of it.
#include "drawing/DrawingState.h"
#include "surface/PaletteLink.h"
#include "surface/ScreenForm.h"

#include <QKeyEvent>

namespace {

// Key events carry no mouse buttons. Without the held one added, shapeStep would take a key press
// during a drag for the release and commit the shape.
TShiftState withHeldButton(TShiftState keys, bool leftHeld)
{
    return leftHeld ? keys | ssLeft : keys;
}

void zoomKeys(PaletteLink& palette, const QKeyEvent& key)
{
    const int direction = zoomKeyDirection(key);
    if (direction > 0)
        palette.ZoomInBtnClick();
    else if (direction < 0)
        palette.ZoomOutBtnClick();
}

} // namespace

bool TScreenForm::FormKeyDown(const QKeyEvent& key)
{
    const TShiftState shift = withHeldButton(keyShiftState(key), LinksGedrueckt);
    // Repeating the step at the current point lets Shift constrain a drag at once, without waiting
    // for a mouse move.
    if (shift & ssShift)
        WerkzeugAktion(shift, AktX, AktY);
    zoomKeys(m_palette, key);
    // Img1MouseDown reads this flag: a Shift click in the zoom view then also makes Zeigerfarbe
    // the drawing colour.
    if (key.key() == Qt::Key_F && m_drawing.Werkzeug == Tool::ZoomView)
        FTasteGedrueckt = true;
    return false;
}

bool TScreenForm::FormKeyUp(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Shift) {
        // AktX and AktY may hold the constrained point, so releasing Shift goes back to the
        // pointer's own position.
        const QPoint pointer = pointerPosition();
        WerkzeugAktion(withHeldButton(keyShiftState(key), LinksGedrueckt), pointer.x(), pointer.y());
    }
    FTasteGedrueckt = false;
    return false;
}

void TScreenForm::repeatStep(TShiftState keys)
{
    WerkzeugAktion(withHeldButton(keys, LinksGedrueckt), AktX, AktY);
}

void TScreenForm::setFKeyHeld(bool held)
{
    FTasteGedrueckt = held;
}

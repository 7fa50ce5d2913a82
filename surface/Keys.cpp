// The key handlers of the surface, and the key steps the palette asks of it.
#include "drawing/DrawingState.h"
#include "surface/PaletteLink.h"
#include "surface/ScreenForm.h"

#include <QKeyEvent>

namespace {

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

bool TScreenForm::FormKeyDown(const QKeyEvent& taste)
{
    const TShiftState shift = withHeldButton(keyShiftState(taste), LinksGedrueckt);
    if (shift & ssShift)
        WerkzeugAktion(shift, AktX, AktY);
    zoomKeys(m_palette, taste);
    if (taste.key() == Qt::Key_F && m_drawing.Werkzeug == Tool::ZoomView)
        FTasteGedrueckt = true;
    return false;
}

bool TScreenForm::FormKeyUp(const QKeyEvent& taste)
{
    if (taste.key() == Qt::Key_Shift) {
        const QPoint zeiger = Zeigerposition();
        WerkzeugAktion(withHeldButton(keyShiftState(taste), LinksGedrueckt), zeiger.x(), zeiger.y());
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

// The key handlers of the palette.
#include "palette/ToolForm.h"
#include "surface/Surface.h"

#include <QKeyEvent>
#include <QPushButton>

bool TToolForm::FormKeyDown(const QKeyEvent& taste)
{
    const TShiftState keys = keyShiftState(taste);
    if ((keys & ssShift) && drawing.Werkzeug == Tool::ZoomView)
        m_surface->repeatStep(keys);
    const int zoom = zoomKeyDirection(taste);
    if (zoom > 0)
        ZoomInBtnClick();
    else if (zoom < 0)
        ZoomOutBtnClick();
    if (taste.key() == Qt::Key_F && drawing.Werkzeug == Tool::ZoomView)
        m_surface->setFKeyHeld(true);
    // Esc presses the Start/Fertig button, the palette's cancel button.
    if (taste.key() == Qt::Key_Escape && taste.modifiers() == Qt::NoModifier) {
        StartFertigBtn->click();
        return true;
    }
    return false;
}

bool TToolForm::FormKeyUp(const QKeyEvent& taste)
{
    if (taste.key() == Qt::Key_Shift && drawing.Werkzeug == Tool::ZoomView)
        m_surface->repeatStep(keyShiftState(taste));
    m_surface->setFKeyHeld(false);
    return false;
}

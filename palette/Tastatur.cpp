// The key handlers of the palette.
#include "palette/ToolForm.h"
#include "surface/Surface.h"

#include <QKeyEvent>
#include <QPushButton>

bool TToolForm::FormKeyDown(const QKeyEvent& key)
{
    const TShiftState keys = keyShiftState(key);
    if ((keys & ssShift) && drawing.Werkzeug == Tool::ZoomView)
        m_surface->repeatStep(keys);
    // A zoom key runs the button's command but is not used up: the handler still returns false.
    const int zoom = zoomKeyDirection(key);
    if (zoom > 0)
        ZoomInBtnClick();
    else if (zoom < 0)
        ZoomOutBtnClick();
    if (key.key() == Qt::Key_F && drawing.Werkzeug == Tool::ZoomView)
        m_surface->setFKeyHeld(true);
    // Esc presses the Start/Fertig button, the palette's cancel button.
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
        // The click runs StartFertigBtnClick, so Esc also begins a pass when the palette is idle.
        StartFertigBtn->click();
        return true;
    }
    return false;
}

bool TToolForm::FormKeyUp(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Shift && drawing.Werkzeug == Tool::ZoomView)
        m_surface->repeatStep(keyShiftState(key));
    // Releasing any key clears the flag, whatever the tool, so it cannot outlast a tool change.
    m_surface->setFKeyHeld(false);
    return false;
}

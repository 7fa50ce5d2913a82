// The key handlers of the palette and the surface.
#include "app/Forms.h"
#include "palette/DrawingTables.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// The shift state a key handler hands to the dispatcher: the key's
// modifiers, the Shift key itself counted as held while it goes down, and
// the left button while it is held on the surface.
TShiftState tastenzustand(const QKeyEvent& taste, bool linksGedrueckt)
{
    Qt::KeyboardModifiers modifiers = taste.modifiers();
    if (taste.key() == Qt::Key_Shift)
        modifiers.setFlag(Qt::ShiftModifier, taste.type() == QEvent::KeyPress);
    return shiftStateOf(modifiers, linksGedrueckt ? Qt::LeftButton : Qt::NoButton);
}

// The zoom keys work with Ctrl alone: either plus key zooms in, either minus
// key and the keypad's slash zoom out. The main keyboard's plus key gives "="
// on a US layout and "+" on a German one; the menu's zoom items leave their
// keys to these handlers.
void zoomTasten(const QKeyEvent& taste)
{
    const Qt::KeyboardModifiers modifiers = taste.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier)
        return;
    const bool ziffernblock = taste.modifiers() & Qt::KeypadModifier;
    const int key = taste.key();
    if (key == Qt::Key_Plus || (key == Qt::Key_Equal && !ziffernblock))
        ToolForm->ZoomInBtnClick();
    else if (key == Qt::Key_Minus || (key == Qt::Key_Slash && ziffernblock))
        ToolForm->ZoomOutBtnClick();
}

} // namespace

bool TToolForm::FormKeyDown(const QKeyEvent& taste)
{
    const TShiftState shift = tastenzustand(taste, ScreenForm->LinksGedrueckt);
    if ((shift & ssShift) && Werkzeug == Tool::ZoomView)
        ScreenForm->WerkzeugAktion(shift, ScreenForm->AktX, ScreenForm->AktY);
    zoomTasten(taste);
    if (taste.key() == Qt::Key_F && Werkzeug == Tool::ZoomView)
        ScreenForm->FTasteGedrueckt = true;
    // Esc presses the Start/Fertig button, the palette's cancel button.
    if (taste.key() == Qt::Key_Escape && taste.modifiers() == Qt::NoModifier) {
        StartFertigBtn->click();
        return true;
    }
    return false;
}

bool TToolForm::FormKeyUp(const QKeyEvent& taste)
{
    if (taste.key() == Qt::Key_Shift && Werkzeug == Tool::ZoomView)
        ScreenForm->WerkzeugAktion(tastenzustand(taste, ScreenForm->LinksGedrueckt), ScreenForm->AktX,
                                   ScreenForm->AktY);
    ScreenForm->FTasteGedrueckt = false;
    return false;
}

bool TScreenForm::FormKeyDown(const QKeyEvent& taste)
{
    const TShiftState shift = tastenzustand(taste, LinksGedrueckt);
    if (shift & ssShift)
        WerkzeugAktion(shift, AktX, AktY);
    zoomTasten(taste);
    if (taste.key() == Qt::Key_F && ToolForm->Werkzeug == Tool::ZoomView)
        FTasteGedrueckt = true;
    return false;
}

bool TScreenForm::FormKeyUp(const QKeyEvent& taste)
{
    if (taste.key() == Qt::Key_Shift) {
        const QPoint zeiger = Zeigerposition();
        WerkzeugAktion(tastenzustand(taste, LinksGedrueckt), zeiger.x(), zeiger.y());
    }
    FTasteGedrueckt = false;
    return false;
}

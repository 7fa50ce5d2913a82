// Entering, stepping and leaving the zoom view, and the magnifier command.
#include "drawing/ScreenCapture.h"
#include "drawing/ZoomStep.h"
#include "palette/Befehle.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "palette/ToolForm.h"
#include "surface/Surface.h"

#include <QAction>

namespace {

// The buttons and keys zoom about the centre of the pass's screen, which the
// surface covers. It is the screen's and not the surface's own size: a zoom
// view restored at start-up comes before the surface was ever shown and sized.
QPointF screenCentre(QScreen* screen)
{
    const QSize size = screenSize(screen);
    return { size.width() / 2.0, size.height() / 2.0 };
}

} // namespace

void TToolForm::ZoomInit(float x, float y)
{
    // The zoom view is no drawing tool: no tool button stays down.
    ToolBar1->WerkzeugeFreigeben();
    PopupMenu1Popup();
    PopupMenu1->Item(QStringLiteral("Zoom1"))->setChecked(true);
    if (drawing.Werkzeug != Tool::ZoomView)
        drawing.WerkzeugVorZoom = drawing.Werkzeug;
    drawing.Werkzeug = Tool::ZoomView;
    drawing.ZoomStufe = 2;
    drawing.ZoomFaktor = float(Zoomfaktoren[2]);
    m_surface->showZoomView(x, y);
    WerkzeugAnwenden();
    // The wheel zooms on around the pointer, which the clean-up would forget.
    m_surface->hidePointer(true);
}

void TToolForm::ZoomSetzen(float x, float y, float factor)
{
    drawing.ZoomFaktor = factor;
    m_surface->zoomViewTo(x, y, factor);
    if (factor == 1.0f && drawing.WerkzeugVorZoom != Tool::ZoomView) {
        drawing.Werkzeug = drawing.WerkzeugVorZoom;
        m_surface->unsetPointerPoint();
        AuswahlAnwenden();
        ZeigerAusblenden();
        WerkzeugAnwenden();
    }
}

void TToolForm::zoomStep(int direction, float x, float y)
{
    if (drawing.Werkzeug != Tool::ZoomView) {
        // Outside the zoom view only a step in enters it.
        if (direction > 0)
            ZoomInit(x, y);
        return;
    }
    drawing.ZoomStufe = zoomStepAfter(drawing.ZoomStufe, direction);
    ZoomSetzen(x, y, float(Zoomfaktoren[std::size_t(drawing.ZoomStufe)]));
}

void TToolForm::ZoomInBtnClick()
{
    ToolBar1->WerkzeugeFreigeben();
    const QPointF centre = screenCentre(passScreen());
    zoomStep(+1, float(centre.x()), float(centre.y()));
}

void TToolForm::ZoomOutBtnClick()
{
    const QPointF centre = screenCentre(passScreen());
    zoomStep(-1, float(centre.x()), float(centre.y()));
}

void TToolForm::LupeBtnClick()
{
    const Befehlseintrag* entry = Auswahlbefehl(Befehl::Werkzeug, Tool::Magnifier);
    showSelection(*entry);
    m_surface->takeFeedbackOff();
    drawing.Werkzeug = Tool::Magnifier;
    drawing.LupenFaktor = 2;
    m_surface->showMagnifierView();
    WerkzeugAnwenden();
}

// The drawing pass: freezing the screen at "Start" and returning at "Fertig".
#include "palette/ToolForm.h"

#include "app/Allgemein.h"
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "drawing/ScreenCapture.h"
#include "settings/Einstellungswerte.h"
#include "surface/Surface.h"

#include <QWindow>

void TToolForm::StartFertigBtnClick()
{
    switch (StartFertigStatus) {
    case 0:
        if (!BildschirmEinfrieren())
            return;
        raise();
        activateWindow();
        Ausklappen();
        break;
    case 1:
        if (AutoClose) {
            close();
            return;
        }
        StartFertigStatus = 2;
        if (m_surface->shown())
            m_surface->closeSurface();
        UeberOberflaecheHalten(false);
        Einklappen();
        break;
    default:
        break;
    }
}

bool TToolForm::BildschirmEinfrieren()
{
    // Give the windows under the palette time to repaint, so that the palette
    // is not in the picture.
    hide();
    Warten(50);
    const QImage aufnahme = PrimaerbildschirmLesen();
    if (aufnahme.isNull()) {
        show();
        Meldungsdialog(QStringLiteral("Der Bildschirm kann nicht gelesen werden. "
                                      "Es wurde kein Bild aufgenommen."),
                       Meldungsart::Fehler);
        return false;
    }
    AufnahmeUebernehmen(aufnahme);
    return true;
}

void TToolForm::AufnahmeUebernehmen(const QImage& aufnahme)
{
    // Some screens hand out more than the primary screen; the picture keeps
    // the primary screen's pixels from its top-left corner.
    const QSize groesse = PrimaerbildschirmGroesse();
    const bool zuGross = !groesse.isEmpty()
                         && (aufnahme.width() > groesse.width() || aufnahme.height() > groesse.height());
    drawing.OrigBmp = gdi::Bitmap::fromImage(zuGross ? aufnahme.copy(QRect(QPoint(0, 0), groesse)) : aufnahme);
    drawing.undo.take(drawing.OrigBmp, PointerPoints{}, drawing);
    m_surface->showCapture(drawing.OrigBmp);
    UeberOberflaecheHalten(true);
}

void TToolForm::UeberOberflaecheHalten(bool ueber)
{
    // Window managers stack a full-screen window above "always on top" ones;
    // a palette transient for the surface stays above it. They read the tie
    // when a window is mapped, so the palette is mapped anew: after Fertig it
    // must not stay tied to the hidden surface.
    QWindow* palette = windowHandle();
    if (!palette)
        return;
    palette->setTransientParent(ueber ? m_surface->surfaceWindow() : nullptr);
    hide();
    show();
}

// Making the six forms needs every layer, so it belongs to the program's own
// target, above the palette.
#include "app/Forms.h"
#include "app/MeldForm.h"
#include "output/DruckForm.h"
#include "palette/Befehle.h"
#include "palette/ToolForm.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "surface/ScreenForm.h"

#include <QtGlobal>

void FormenErzeugen()
{
    // The pictures are linked in with the library; a static library must register them itself.
    Q_INIT_RESOURCE(resources);
    ToolForm = new TToolForm;
    EinstellungenForm = new TEinstellungenForm(ToolForm->settings);
    MeldForm = new TMeldForm;
    // The surface draws by the palette's drawing state and settings; the
    // palette's commands act on the surface.
    ScreenForm = new TScreenForm(ToolForm->drawing, ToolForm->settings, *ToolForm);
    ToolForm->connectSurface(*ScreenForm);
    // The settings dialog knows no surface; the surface's pointer follows its OK.
    QObject::connect(EinstellungenForm, &TEinstellungenForm::pointerModeChanged, ScreenForm,
        &TScreenForm::MauszeigerAnpassen);
    InfoBox = new TInfoBox;
    InfoBox->setShortcutList(shortcutList());
    DruckForm = new TDruckForm;
}

namespace {
template <typename Form> void freigeben(Form*& form)
{
    delete form;
    form = nullptr;
}
} // namespace

void FormenFreigeben()
{
    freigeben(DruckForm);
    freigeben(InfoBox);
    freigeben(ScreenForm);
    freigeben(MeldForm);
    freigeben(EinstellungenForm);
    freigeben(ToolForm);
}

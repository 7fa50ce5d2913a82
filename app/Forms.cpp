#include "app/Forms.h"

#include "app/MeldForm.h"
#include "output/DruckForm.h"
#include "palette/ToolForm.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "surface/ScreenForm.h"

TToolForm* ToolForm = nullptr;
TEinstellungenForm* EinstellungenForm = nullptr;
TMeldForm* MeldForm = nullptr;
TScreenForm* ScreenForm = nullptr;
TInfoBox* InfoBox = nullptr;
TDruckForm* DruckForm = nullptr;

void FormenErzeugen()
{
    ToolForm = new TToolForm;
    EinstellungenForm = new TEinstellungenForm;
    MeldForm = new TMeldForm;
    ScreenForm = new TScreenForm;
    InfoBox = new TInfoBox;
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

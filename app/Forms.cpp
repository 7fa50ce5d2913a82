/*
 * Defines the shared form pointers, null until the forms are created.
 */
#include "app/Forms.h"

TToolForm* ToolForm = nullptr;
TEinstellungenForm* EinstellungenForm = nullptr;
TMeldForm* MeldForm = nullptr;
TScreenForm* ScreenForm = nullptr;
TInfoBox* InfoBox = nullptr;
TDruckForm* DruckForm = nullptr;

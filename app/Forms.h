#pragma once

class TToolForm;
class TEinstellungenForm;
class TMeldForm;
class TScreenForm;
class TInfoBox;
class TDruckForm;

// The six forms live from start-up to the end of the run; every form reaches
// the others through these references.
extern TToolForm* ToolForm;
extern TEinstellungenForm* EinstellungenForm;
extern TMeldForm* MeldForm;
extern TScreenForm* ScreenForm;
extern TInfoBox* InfoBox;
extern TDruckForm* DruckForm;

// Creates the six forms in their fixed order. A form's creation handler may
// only reach forms created before it. Both live in the program's own target,
// above the palette, since they need every form.
void FormenErzeugen();
// Destroys them in reverse order (tests create the forms afresh per case).
void FormenFreigeben();

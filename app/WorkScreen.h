#pragma once

class QScreen;
class QWidget;

// The screen the user works on: during a drawing pass the one it froze, else
// the primary one. The notice window, the message boxes and the dialogs come
// up centred on it, beside the palette and over the surface.
QScreen* workScreen();
// The screen of the pass; null returns to the primary one.
void setWorkScreen(QScreen* screen);

// Moves a window so that its frame is centred on the work screen's available area.
void FensterZentrieren(QWidget& fenster);

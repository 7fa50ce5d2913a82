#pragma once

#include "gdi/Bitmap.h"
#include "surface/ShiftState.h"

#include <functional>

class QScreen;
class QWindow;

// What the tool palette needs of the drawing surface, which implements it.
class Surface {
public:
    // The surface window: shown during a drawing pass.
    virtual bool shown() const = 0;
    virtual void closeSurface() = 0;
    virtual QWindow* surfaceWindow() const = 0;

    // Before a capture: sets up the window's back buffer at the size of the
    // screen to be frozen in memory of its own, so that the first paint
    // after showing writes into memory already there.
    virtual void prepareBackBuffer(QScreen* screen) = 0;
    // Shows a new capture full screen on the screen it was taken of, with no points set.
    virtual void showCapture(const gdi::Bitmap& capture, QScreen* screen) = 0;
    // After Fertig: lets go of the pictures only a shown surface needs (the
    // zoom view's and the magnifier's). The window, its back buffer and the
    // magnifier's layer stay for the next capture.
    virtual void releasePassBuffers() = 0;
    // Replaces the picture (undo and clear) and repaints it.
    virtual void setPicture(const gdi::Bitmap& picture) = 0;
    // Hands the picture without the pointer feedback to `use`; the feedback is
    // back afterwards, with nothing repainted in between.
    virtual void readPicture(const std::function<void(const gdi::Bitmap&)>& use) = 0;

    // Sets the pointer point and the anchor to -1.
    virtual void unsetPoints() = 0;
    // Sets the pointer point alone to -1, leaving the picture as it is.
    virtual void unsetPointerPoint() = 0;
    // Undo: the picture, points, tool, width and area of the last press come
    // back from the drawing state's undo record, and the feedback that the
    // picture kept comes off.
    virtual void restoreUndo() = 0;
    // Abandons the gesture in progress: the rubber band comes off, the anchor
    // is unset and no button counts as held.
    virtual void abandonGesture() = 0;
    // Takes the feedback off and unsets the pointer point; the anchor stays.
    virtual void takeFeedbackOff() = 0;
    // The surface follows a new tool or width: area markers, cursors, the
    // image view, the text font, and the tool step at the pointer.
    virtual void applyTool() = 0;
    // Commits a text being typed, shows the info panels of the tool and takes
    // the feedback off; the pointer point stays when `keepPointerPoint` is set.
    virtual void hidePointer(bool keepPointerPoint) = 0;
    virtual void BereichAnzeigen() = 0;
    virtual void MauszeigerAnpassen() = 0;
    // The text field takes the drawing colour, and the keyboard when it is open.
    virtual void recolourText() = 0;

    // The image view: the zoom view entered at its factor around (x, y), a
    // new factor around (x, y), and the magnifier's plain view.
    virtual void showZoomView(float x, float y) = 0;
    virtual void zoomViewTo(float x, float y, float factor) = 0;
    virtual void showMagnifierView() = 0;

    // Keys on the palette: the tool step again at the pointer point, with the
    // left button added while it is held; and the F key of the colour pick.
    virtual void repeatStep(TShiftState keys) = 0;
    virtual void setFKeyHeld(bool held) = 0;

protected:
    ~Surface() = default;
};

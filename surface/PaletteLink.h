#pragma once

#include <QList>

class QAction;
class QKeyEvent;
class QPoint;

// What the drawing surface needs of the tool palette, which implements it.
class PaletteLink {
public:
    // The palette's context menu, which the surface shares with its shortcuts.
    virtual void showContextMenu(const QPoint& globalPos) = 0;
    virtual QList<QAction*> menuShortcuts() const = 0;
    // Whether the key is the shortcut of a menu item; menu shortcuts go before the focused control.
    virtual bool isMenuShortcut(const QKeyEvent& key) const = 0;

    // One zoom step in `direction` (+1 in, -1 out) about the view point (x, y),
    // entering or leaving the zoom view as the step demands; and the step
    // commands of the zoom keys, which zoom about the centre.
    virtual void zoomStep(int direction, float x, float y) = 0;
    virtual void ZoomInBtnClick() = 0;
    virtual void ZoomOutBtnClick() = 0;

    // Whether "Fertig" is closing the surface at this moment.
    virtual bool endingPass() const = 0;
    // Closes the palette, which ends the program.
    virtual void closePalette() = 0;
    // Whether the palette's first activation is still to come.
    virtual bool firstActivationPending() const = 0;
    // Whether the palette is the active window.
    virtual bool paletteActive() const = 0;

protected:
    ~PaletteLink() = default;
};

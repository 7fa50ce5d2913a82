#pragma once

#include <QToolButton>

// A button of the palette's toolbar. Screen readers know a button that stays
// down, one of a selection group, as a radio button and any other as a push
// button; Qt would call the first kind a check box.
class PaletteButton : public QToolButton {
    Q_OBJECT
public:
    explicit PaletteButton(QWidget* parent = nullptr);
};

#pragma once

#include <QObject>

// Gives the palette and the surface a first look at every key meant for one
// of their controls, before the control itself gets it.
class Tastaturvorschau : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

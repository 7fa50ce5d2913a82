#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

// Offers every wheel turn the application takes to the surface's wheel zoom,
// and never marks it handled.
class Mausradfilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The last turn taken; Qt hands each parent a copy of a turn it passes on.
    quint64 m_zeitpunkt = 0;
    QPointF m_ort;
    QPoint m_weg;
};

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

class TScreenForm;

// Offers every wheel turn the application takes to the surface's wheel zoom,
// and never marks it handled.
class WheelFilter : public QObject {
    Q_OBJECT
public:
    explicit WheelFilter(TScreenForm& surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TScreenForm& m_surface;
    // The last turn taken; Qt hands each parent a copy of a turn it passes on.
    quint64 m_time = 0;
    QPointF m_position;
    QPoint m_delta;
};

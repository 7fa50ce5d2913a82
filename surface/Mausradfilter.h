#pragma once

#include <QObject>

// Offers every wheel turn the application takes to the surface's wheel zoom,
// and never marks it handled.
class Mausradfilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QEvent* m_zuletzt = nullptr;
    quint64 m_zeitpunkt = 0;
};

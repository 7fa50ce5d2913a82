#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// Gives a window a first look at every key meant for one of its controls,
// before the control itself gets it. The handler returns true when it has
// used the key up.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const QKeyEvent& key, bool pressed)>;

    // Watches the whole application for keys to `window`; lives as long as it.
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_handler;
};

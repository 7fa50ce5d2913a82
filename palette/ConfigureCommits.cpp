#include "palette/ConfigureCommits.h"

#include "drawing/WindowSystem.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// About a frame, for as long as the compositor takes to answer windows that
// come up.
constexpr int kCommitInterval = 10; // ms
constexpr int kCommits = 30;

// Repaints the window's top-left pixel through the widget that paints it: a
// parent covered there by an opaque child paints nothing, and a repaint of
// nothing commits nothing.
void repaintCorner(QWidget& window)
{
    QWidget* inner = window.childAt(0, 0);
    QWidget& target = inner ? *inner : window;
    target.repaint(QRect(target.mapFrom(&window, QPoint(0, 0)), QSize(1, 1)));
}

} // namespace

void commitWhileConfigured(std::initializer_list<QWindow*> windows)
{
    if (!onWayland())
        return;
    std::vector<QPointer<QWidget>> watched;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (std::find(windows.begin(), windows.end(), widget->windowHandle()) != windows.end())
            watched.emplace_back(widget);
    if (watched.empty())
        return;
    auto* timer = new QTimer(watched.front());
    timer->setInterval(kCommitInterval);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, watched, left = kCommits]() mutable {
        for (const QPointer<QWidget>& window : watched)
            if (window && window->isVisible())
                repaintCorner(*window);
        if (--left == 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

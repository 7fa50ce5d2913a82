#include "palette/ConfigureCommits.h"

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

} // namespace

void commitWhileConfigured(std::initializer_list<QWindow*> windows)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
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
                window->repaint(0, 0, 1, 1);
        if (--left == 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

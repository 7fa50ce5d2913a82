#include "palette/ScreenFollower.h"

#include "drawing/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace {

// As much of the window as must stay on the screen below its top: its title bar.
constexpr int reachableHeight = 21;
// How often to look again whether the dialog that holds back a new mapping has closed.
constexpr std::chrono::milliseconds modalRetry { 500 };

bool reachableOn(const QRect& frame, const QRect& screen)
{
    return frame.left() >= screen.left() && frame.right() <= screen.right() && frame.top() >= screen.top()
        && frame.top() <= screen.bottom() + 1 - reachableHeight;
}

int overlap(const QRect& frame, const QRect& screen)
{
    const QRect common = frame & screen;
    return common.isEmpty() ? 0 : common.width() * common.height();
}

} // namespace

QPoint reachablePosition(const QRect& frame, const QList<QRect>& screens, const QRect& primary)
{
    if (std::any_of(screens.begin(), screens.end(), [&](const QRect& s) { return reachableOn(frame, s); }))
        return frame.topLeft();
    QRect target = primary;
    int most = 0;
    for (const QRect& screen : screens) {
        if (const int covered = overlap(frame, screen); covered > most) {
            most = covered;
            target = screen;
        }
    }
    // A window wider than its screen keeps its left edge on it.
    const int left = std::max(target.left(), std::min(frame.left(), target.right() + 1 - frame.width()));
    const int top = std::clamp(frame.top(), target.top(), target.bottom() + 1 - reachableHeight);
    return { left, top };
}

ScreenFollower::ScreenFollower(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        screensChanged(false);
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { screensChanged(true); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { screensChanged(false); });
}

void ScreenFollower::watch(QScreen* screen)
{
    const auto changed = [this] { screensChanged(true); };
    connect(screen, &QScreen::geometryChanged, this, changed);
    // A new scale may keep the logical size where the mode changes with it.
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, changed);
}

void ScreenFollower::screensChanged(bool shrinking)
{
    m_shrinking = m_shrinking || shrinking;
    if (std::exchange(m_lookPending, true))
        return;
    QTimer::singleShot(0, this, &ScreenFollower::lookAfterChanges);
}

void ScreenFollower::lookAfterChanges()
{
    m_lookPending = false;
    const bool shrinking = std::exchange(m_shrinking, false);
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary || !m_window.isVisible())
        return;
    if (onWayland()) {
        // Not under an open dialog, which is tied to the window: once it closed.
        if (shrinking && QGuiApplication::modalWindow()) {
            m_shrinking = true;
            QTimer::singleShot(modalRetry, this, &ScreenFollower::lookAfterChanges);
        } else if (shrinking) {
            m_window.hide();
            m_window.show();
        }
        return;
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    const QRect frame = m_window.frameGeometry();
    const QPoint position = reachablePosition(frame, screens, primary->geometry());
    if (position != frame.topLeft())
        m_window.move(position);
}

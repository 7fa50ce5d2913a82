#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QMenu;

// A button pressed to open a menu and let go without the pointer moving on
// the menu chooses nothing. Where the menu opens shifted to fit the screen,
// an item lies under the pointer at that release; Qt tells the case apart by
// the pointer's global position, which a Wayland client does not know, and
// took the release as the choice of that item.
class OpeningRelease : public QObject {
public:
    explicit OpeningRelease(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the menu opened with a button down that has not been let go.
    bool m_opening = false;
    // Where the pointer was first seen on the menu since it opened.
    std::optional<QPoint> m_firstSeen;
};

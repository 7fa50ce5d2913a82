#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <chrono>
#include <memory>

class PortalRequest;
class QScreen;

// A request of the portal that the desktop holds while it asks its user
// whether the program may have the picture. It tells the answer once,
// whenever that comes: there is no time limit on a user.
class DesktopQuestion : public QObject {
    Q_OBJECT
public:
    enum class Answer {
        // The picture may be taken now; the desktop took one as it was
        // answered, which may show what the user saw while answering, so it
        // is not used.
        Allowed,
        Refused,
        // The portal went away or failed.
        Gone,
    };
    explicit DesktopQuestion(std::unique_ptr<PortalRequest> request);
    ~DesktopQuestion() override;

signals:
    void answered(DesktopQuestion::Answer answer);

private:
    std::unique_ptr<PortalRequest> m_request;
};

// What asking for the screen gave: a picture; a null image when there is
// none, with `refused` when the desktop said no; or where the desktop first
// asks its user, the pending question.
struct ScreenAnswer {
    QImage picture;
    std::unique_ptr<DesktopQuestion> question;
    bool refused = false;
};

// A picture of the desktop through the desktop portal's Screenshot interface,
// the only way a Wayland compositor hands out the screen. The portal answers
// through a request object's Response signal; the wait for it runs the event
// loop.
class PortalScreenshot {
public:
    struct Timeouts {
        // A desktop that answers without asking its user does so within
        // this; one that does not is asking its user.
        std::chrono::milliseconds unasked { 2000 };
        // The request that follows a user's yes, which the desktop answers
        // without asking again however long its picture takes.
        std::chrono::milliseconds afterYes { 120000 };
    };

    explicit PortalScreenshot(QDBusConnection bus, Timeouts timeouts);

    // The whole desktop of all outputs as the portal returned it, taken
    // without a dialog of the portal's own. A null image when there is no
    // portal, it did not answer in time or its file holds no picture, and
    // refused when the desktop or its user said no; the question when the
    // desktop asks its user first. The portal's file is removed once its
    // picture was read, and only when it is the user's own regular file
    // straight inside a temporary folder (the runtime folder, TMPDIR or
    // /tmp), or made during the request straight inside the folder some back
    // ends save each screenshot into (Pictures, else home); any other file
    // is the user's to keep.
    ScreenAnswer takeDesktop() const;

private:
    ScreenAnswer request(std::chrono::milliseconds limit) const;

    QDBusConnection m_bus;
    Timeouts m_timeouts;
};

// One output's part of a picture of the whole desktop. desktop is the union
// of all outputs and output the one wanted, both in the logical coordinates of
// the window system; the picture may have more pixels than logical units
// (scaled outputs), and the part is cut in the picture's pixels.
QImage outputPartOf(const QImage& picture, const QRect& desktop, const QRect& output);

// Whether the screen is read through the portal: on a Wayland session, with
// the program on the Wayland platform or on X11 through XWayland, whose X
// server sees only the windows of other X clients.
bool screenThroughPortal();

// A screen (the primary one when null) through the portal on a bus (the
// session's), in device pixels: the portal hands out the whole desktop, of
// which the screen's part is cut. A null image when it cannot be read, or the
// desktop's question.
ScreenAnswer readScreenThroughPortal(
    const QDBusConnection& bus, PortalScreenshot::Timeouts timeouts, const QScreen* screen = nullptr);

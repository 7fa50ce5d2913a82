/*
 * Fetches a picture of the desktop over D-Bus and cuts the primary output out of it.
 * readScreenThroughPortal unites the screens' geometries, has takeDesktop fetch the picture and
 * hands both to primaryOutputOf. takeDesktop makes one request, or two when the portal needs its
 * dialog. A request subscribes to the Response signal before it calls the portal, then waits in a
 * local event loop that ends on the answer, a call error or the timeout; other events of the
 * thread are handled meanwhile.
 */
#include "drawing/PortalScreenshot.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <cmath>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's answers in the Response signal.
constexpr uint responseSuccess = 0;
constexpr uint responseOther = 2;

// The path the portal gives the request object for a token, so that the
// signal is connected before the call and cannot be missed.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    // A unique name such as ":1.42" loses its colon and becomes "1_42", so the first token's path
    // ends in "/request/1_42/scrawlpad1".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QString nextToken()
{
    // Counting up gives the second request of takeDesktop a path of its own, so a late answer to
    // the first cannot end its wait.
    static int count = 0;
    return QStringLiteral("scrawlpad%1").arg(++count);
}

} // namespace

// Receives the one Response of a request and ends the wait.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    explicit PortalResponse(QEventLoop& loop)
        : m_loop(loop)
    {
    }
    bool answered = false;
    uint code = responseOther;
    QVariantMap results;

public slots:
    void receive(uint response, const QVariantMap& answer)
    {
        answered = true;
        code = response;
        results = answer;
        m_loop.quit();
    }

private:
    QEventLoop& m_loop;
};

PortalScreenshot::PortalScreenshot(QDBusConnection bus, Timeouts timeouts)
    : m_bus(std::move(bus))
    , m_timeouts(timeouts)
{
}

QImage PortalScreenshot::takeDesktop() const
{
    QImage picture;
    // Only NotUnasked leads to the dialog; a refusal, an error or a timeout returns the null
    // picture at once.
    if (request(false, m_timeouts.unasked, picture) == Outcome::NotUnasked)
        request(true, m_timeouts.asked, picture);
    return picture;
}

PortalScreenshot::Outcome PortalScreenshot::request(
    bool interactive, std::chrono::milliseconds timeout, QImage& picture) const
{
    // This method is const, but connect and disconnect are not; the copy refers to the same
    // connection.
    QDBusConnection bus = m_bus;
    if (!bus.isConnected())
        return Outcome::Failed;
    // Declared before response and watcher, so that it outlives both: response keeps a reference
    // to it and the watcher's handler captures it.
    QEventLoop loop;
    PortalResponse response(loop);
    const QString token = nextToken();
    QString path = requestPath(bus, token);
    const QString signal = QStringLiteral("Response");
    const char* slot = SLOT(receive(uint, QVariantMap));
    const auto listen = [&](const QString& at) {
        return bus.connect(portalService, at, requestInterface, signal, &response, slot);
    };
    const auto stopListening = [&](const QString& at) {
        bus.disconnect(portalService, at, requestInterface, signal, &response, slot);
    };
    if (!listen(path))
        return Outcome::Failed;

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, screenshotInterface, QStringLiteral("Screenshot"));
    const QVariantMap options { { QStringLiteral("handle_token"), token },
        { QStringLiteral("interactive"), interactive } };
    call << QString() << options;
    bool callFailed = false;
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, int(timeout.count())));
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = watcher;
        if (reply.isError()) {
            callFailed = true;
            loop.quit();
            return;
        }
        // Portals older than the token scheme choose the path themselves.
        const QString given = reply.value().path();
        // After an early answer there is nothing left to listen for. Otherwise path must follow
        // the move, because the disconnect after the loop uses it.
        if (given != path && !response.answered) {
            stopListening(path);
            path = given;
            listen(path);
        }
    });
    // The loop is the timer's context, so a timer still pending when the answer comes goes with
    // the loop.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    stopListening(path);

    if (callFailed || !response.answered)
        return Outcome::Failed;
    // Code 2 without a dialog is worth a second try; with the dialog it counts as Refused, like
    // any other code but 0.
    if (response.code == responseOther && !interactive)
        return Outcome::NotUnasked;
    if (response.code != responseSuccess)
        return Outcome::Refused;
    const QUrl uri(response.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile())
        return Outcome::Failed;
    const QString file = uri.toLocalFile();
    // The constructor decodes the file at once, so the file can go even though the picture is
    // still in use.
    picture = QImage(file);
    QFile::remove(file);
    return picture.isNull() ? Outcome::Failed : Outcome::Taken;
}

QImage primaryOutputOf(const QImage& picture, const QRect& desktop, const QRect& primary)
{
    // An empty desktop would make the scales below divide by zero.
    if (picture.isNull() || desktop.isEmpty())
        return picture;
    const double scaleX = double(picture.width()) / desktop.width();
    const double scaleY = double(picture.height()) / desktop.height();
    const auto at = [](int logical, double scale) { return int(std::lround(logical * scale)); };
    const QPoint topLeft(
        at(primary.left() - desktop.left(), scaleX), at(primary.top() - desktop.top(), scaleY));
    // Both edges are rounded, not the width. At scale 1.5, an output from 1365 to 2730 covers
    // pixels 2048 to 4095, 2047 wide; rounding the width itself would give 2048 and overlap the
    // next output by one.
    const QPoint end(at(primary.left() - desktop.left() + primary.width(), scaleX),
        at(primary.top() - desktop.top() + primary.height(), scaleY));
    // The intersection keeps copy from padding the result with pixels outside the picture.
    const QRect part = QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())) & picture.rect();
    return part == picture.rect() ? picture : picture.copy(part);
}

bool screenThroughPortal()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QImage readScreenThroughPortal(const QDBusConnection& bus, PortalScreenshot::Timeouts timeouts)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    // Two 1920x1080 screens side by side give 3840x1080; a screen left of the origin makes the
    // left edge negative, which primaryOutputOf subtracts.
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    const QImage picture = PortalScreenshot(bus, timeouts).takeDesktop();
    return primaryOutputOf(picture, desktop, primary->geometry());
}

#include "PortalScreenshot.moc"

#include "drawing/PortalScreenshot.h"

#include "drawing/WindowSystem.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// A file descriptor, closed when it goes out of scope.
class HeldFile {
public:
    explicit HeldFile(int fd)
        : m_fd(fd)
    {
    }
    ~HeldFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    int fd() const
    {
        return m_fd;
    }

private:
    int m_fd;
};

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The picture in the file the portal named, and in `source` the file it
// came from. A link is followed, but only a regular file is read: a pipe or a
// device could block the program or never end.
QImage readPicture(const QByteArray& file, struct stat& source)
{
    const HeldFile held(::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (held.fd() < 0 || ::fstat(held.fd(), &source) != 0 || !S_ISREG(source.st_mode))
        return {};
    QFile device;
    if (!device.open(held.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    return QImageReader(&device).read();
}

// The folders whose files are temporary: the user's runtime folder, the
// system's temporary folder as TMPDIR names it, and /tmp itself, where the
// wlroots back end has grim write /tmp/out.png whatever TMPDIR says. The
// GNOME and KDE back ends save into the user's Pictures folder (or home):
// those pictures are the user's to keep.
bool isTemporaryFolder(const struct stat& folder)
{
    for (const QByteArray& path : { QByteArray("/tmp"), qgetenv("TMPDIR"), qgetenv("XDG_RUNTIME_DIR") }) {
        struct stat place;
        if (path.startsWith('/') && ::stat(path.constData(), &place) == 0 && sameFile(place, folder))
            return true;
    }
    return false;
}

// The folders the GNOME and KDE back ends save every screenshot into, under
// a name of their own: the user's Pictures folder, or the home folder where
// there is none.
bool isPictureOutputFolder(const struct stat& folder)
{
    for (const QString& path :
        { QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath() }) {
        struct stat place;
        if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &place) == 0
            && sameFile(place, folder))
            return true;
    }
    return false;
}

bool notBefore(const statx_timestamp& time, const timespec& moment)
{
    return time.tv_sec > moment.tv_sec || (time.tv_sec == moment.tv_sec && time.tv_nsec >= moment.tv_nsec);
}

// Whether the entry came into being at `asked` or later; where the file
// system keeps no birth time, its last change of status stands in.
bool madeSince(int folder, const char* name, const timespec& asked)
{
    struct statx status { };
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_CTIME, &status) != 0)
        return false;
    return notBefore((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime, asked);
}

// Removes the portal's file after its picture was read, when it is the
// user's own regular file, not a link, straight inside a temporary folder,
// or straight inside a folder the back ends save their screenshots into and
// made while the request was answered: those are the portal's by-products,
// a picture that was there before is the user's. Deeper down a temporary
// folder may hold anything: under the runtime folder the document portal
// shows the user's own files, and the screenshot portal hands those out as
// deletable. The folder is opened and compared by device and inode, and the
// name is checked and removed within that very folder and only while it is
// the file that was read, so that no link on the way can turn the removal
// onto another file.
void removeIfByProduct(const QString& file, const struct stat& source, const timespec& asked)
{
    const QFileInfo named(file);
    const HeldFile folder(
        ::open(QFile::encodeName(named.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat place;
    if (folder.fd() < 0 || ::fstat(folder.fd(), &place) != 0)
        return;
    const bool temporary = isTemporaryFolder(place);
    if (!temporary && !isPictureOutputFolder(place))
        return;
    const QByteArray name = QFile::encodeName(named.fileName());
    struct stat entry;
    if (::fstatat(folder.fd(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(entry.st_mode)
        || !sameFile(entry, source) || entry.st_uid != ::geteuid())
        return;
    if (temporary || madeSince(folder.fd(), name.constData(), asked))
        ::unlinkat(folder.fd(), name.constData(), 0);
}

// The picture in the portal's file, a null image when it holds none; the
// request for it was made at `asked`.
QImage takePortalFile(const QString& file, const timespec& asked)
{
    struct stat source;
    const QImage picture = readPicture(QFile::encodeName(file), source);
    if (!picture.isNull())
        removeIfByProduct(file, source, asked);
    return picture;
}

} // namespace

// One call of the portal's Screenshot and its one Response, which may come
// at any time; or the news that the portal is gone: its call failed or it
// left the bus.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    explicit PortalRequest(QDBusConnection bus)
        : m_bus(std::move(bus))
        , m_portal(portalService, m_bus, QDBusServiceWatcher::WatchForUnregistration)
    {
        ::clock_gettime(CLOCK_REALTIME_COARSE, &m_asked);
        connect(&m_portal, &QDBusServiceWatcher::serviceUnregistered, this, &PortalRequest::lose);
        const QString token = nextToken();
        m_path = requestPath(m_bus, token);
        if (!listen(m_path)) {
            m_done = true;
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, screenshotInterface, QStringLiteral("Screenshot"));
        const QVariantMap options { { QStringLiteral("handle_token"), token },
            { QStringLiteral("interactive"), false } };
        call << QString() << options;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalRequest::called);
    }

    ~PortalRequest() override
    {
        stopListening();
    }

    // False when the request could not even be made.
    bool made() const
    {
        return !m_done;
    }

    // The moment of the call, on the clock the file systems stamp new files with.
    timespec asked() const
    {
        return m_asked;
    }

signals:
    void responded(uint code, const QVariantMap& results);
    void lost();

private slots:
    void receive(uint code, const QVariantMap& results)
    {
        if (std::exchange(m_done, true))
            return;
        stopListening();
        emit responded(code, results);
    }

private:
    bool listen(const QString& path)
    {
        return m_bus.connect(portalService, path, requestInterface, QStringLiteral("Response"), this,
            SLOT(receive(uint, QVariantMap)));
    }

    void stopListening()
    {
        m_bus.disconnect(portalService, m_path, requestInterface, QStringLiteral("Response"), this,
            SLOT(receive(uint, QVariantMap)));
    }

    void called(QDBusPendingCallWatcher* watcher)
    {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            lose();
            return;
        }
        // Portals older than the token scheme choose the path themselves.
        const QString given = reply.value().path();
        if (given != m_path && !m_done) {
            stopListening();
            m_path = given;
            listen(m_path);
        }
    }

    void lose()
    {
        if (std::exchange(m_done, true))
            return;
        stopListening();
        emit lost();
    }

    QDBusConnection m_bus;
    QDBusServiceWatcher m_portal;
    QString m_path;
    timespec m_asked {};
    bool m_done = false;
};

namespace {

// Set when the desktop's user has just said yes: the desktop answers the
// next request without asking, and however long its picture takes, that
// request must not be taken for another question.
bool& allowedJustNow()
{
    static bool allowed = false;
    return allowed;
}

struct Waited {
    enum class Outcome { Responded, Lost, StillWaiting } outcome = Outcome::StillWaiting;
    uint code = responseOther;
    QVariantMap results;
};

// Runs the event loop until the request is answered or lost, or the limit has passed.
Waited waitFor(PortalRequest& request, std::chrono::milliseconds limit)
{
    Waited waited;
    if (!request.made()) {
        waited.outcome = Waited::Outcome::Lost;
        return waited;
    }
    QEventLoop loop;
    QObject::connect(&request, &PortalRequest::responded, &loop, [&](uint code, const QVariantMap& results) {
        waited = { Waited::Outcome::Responded, code, results };
        loop.quit();
    });
    QObject::connect(&request, &PortalRequest::lost, &loop, [&] {
        waited.outcome = Waited::Outcome::Lost;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return waited;
}

// The picture a successful response names, read and its file removed where that is the portal's.
QImage pictureOf(const QVariantMap& results, const timespec& asked)
{
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    return uri.isLocalFile() ? takePortalFile(uri.toLocalFile(), asked) : QImage();
}

} // namespace

DesktopQuestion::DesktopQuestion(std::unique_ptr<PortalRequest> request)
    : m_request(std::move(request))
{
    const PortalRequest* asked = m_request.get();
    connect(asked, &PortalRequest::responded, this, [this](uint code, const QVariantMap& results) {
        if (code != responseSuccess) {
            emit answered(Answer::Refused);
            return;
        }
        // Read only to remove the portal's file; the next request takes the picture.
        const bool taken = !pictureOf(results, m_request->asked()).isNull();
        allowedJustNow() = taken;
        emit answered(taken ? Answer::Allowed : Answer::Gone);
    });
    connect(asked, &PortalRequest::lost, this, [this] { emit answered(Answer::Gone); });
}

DesktopQuestion::~DesktopQuestion() = default;

PortalScreenshot::PortalScreenshot(QDBusConnection bus, Timeouts timeouts)
    : m_bus(std::move(bus))
    , m_timeouts(timeouts)
{
}

ScreenAnswer PortalScreenshot::takeDesktop() const
{
    if (!m_bus.isConnected())
        return {};
    if (std::exchange(allowedJustNow(), false)) {
        ScreenAnswer answer = request(m_timeouts.afterYes);
        // Not a question this time: a desktop that keeps the request that long fails.
        answer.question.reset();
        return answer;
    }
    return request(m_timeouts.unasked);
}

// Never with the portal's own dialog: a desktop that says no to the program
// has its user change that in its settings, not choose a picture at every Start.
ScreenAnswer PortalScreenshot::request(std::chrono::milliseconds limit) const
{
    auto request = std::make_unique<PortalRequest>(m_bus);
    const Waited waited = waitFor(*request, limit);
    switch (waited.outcome) {
    case Waited::Outcome::StillWaiting:
        return { QImage(), std::make_unique<DesktopQuestion>(std::move(request)) };
    case Waited::Outcome::Lost:
        return {};
    case Waited::Outcome::Responded:
        break;
    }
    if (waited.code != responseSuccess)
        return { QImage(), nullptr, true };
    return { pictureOf(waited.results, request->asked()), nullptr };
}

QImage outputPartOf(const QImage& picture, const QRect& desktop, const QRect& output)
{
    if (picture.isNull() || desktop.isEmpty())
        return picture;
    const double scaleX = double(picture.width()) / desktop.width();
    const double scaleY = double(picture.height()) / desktop.height();
    const auto at = [](int logical, double scale) { return int(std::lround(logical * scale)); };
    const QPoint topLeft(
        at(output.left() - desktop.left(), scaleX), at(output.top() - desktop.top(), scaleY));
    const QPoint end(at(output.left() - desktop.left() + output.width(), scaleX),
        at(output.top() - desktop.top() + output.height(), scaleY));
    const QRect part = QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())) & picture.rect();
    return part == picture.rect() ? picture : picture.copy(part);
}

bool screenThroughPortal()
{
    return onWayland() || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

ScreenAnswer readScreenThroughPortal(
    const QDBusConnection& bus, PortalScreenshot::Timeouts timeouts, const QScreen* screen)
{
    const QScreen* wanted = screen ? screen : QGuiApplication::primaryScreen();
    if (!wanted)
        return {};
    QRect desktop;
    for (const QScreen* output : QGuiApplication::screens())
        desktop |= output->geometry();
    ScreenAnswer answer = PortalScreenshot(bus, timeouts).takeDesktop();
    answer.picture = outputPartOf(answer.picture, desktop, wanted->geometry());
    return answer;
}

#include "PortalScreenshot.moc"

/*
 * Tests taking the screen through the desktop portal, from a single request up to the start of a
 * drawing pass, against a fake portal on a private D-Bus daemon. The fake takes the portal's
 * well-known name on one connection while the code under test calls it from another. It records
 * each request and answers later with a Response signal that names a picture file on disk. The
 * fake must exist before a request is made and stay alive until the answer has been handled. The
 * last test needs no bus and checks how the primary output is cut out of a desktop picture.
 */
#include "FormFixture.h"
#include "drawing/PortalScreenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A session bus of the test's own, with nothing on it that could be started
// by name: no real portal can answer in place of the fake one.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>")
                .arg(m_folder.path())
                .toUtf8());
        file.close();
        // --nofork keeps the daemon as the direct child of m_daemon, so kill() reaches it.
        // --print-address=1 makes it write its address to standard output, which is read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--nofork"), QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                QStringLiteral("--config-file=") + config });
        m_daemon.waitForStarted();
        // Waits for a whole line, not just some bytes. If the daemon exits or stays quiet for ten
        // seconds, the loop ends and address stays empty, which PortalFixture::SetUp turns into a
        // failure.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) { }
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // The connections are dropped before the daemon goes, so none is left open to a dead bus.
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QDBusConnection connect()
    {
        // Qt keeps connections by name for the whole process and would return the existing one for
        // a repeated name. The shared counter gives every call, in every test, a connection of its
        // own.
        m_names.append(QStringLiteral("scrawlpad-test-%1").arg(++s_count));
        return QDBusConnection::connectToBus(address, m_names.last());
    }

    QString address;

private:
    // Declared before m_daemon and so destroyed after it: the folder with the socket and
    // configuration outlives the process.
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QStringList m_names;
    static inline int s_count = 0;
};

// Picture, Cancelled and Other are sent as response codes 0, 1 and 2. Silent sends no response, so
// the caller has to run into its timeout.
enum class Answer { Picture, Cancelled, Other, Silent };

// The portal's Screenshot interface: answers each request with the next of
// its answers (the last one repeats), through the request's Response signal
// after the call has returned, as the real portal does.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    FakePortal(QDBusConnection bus, std::vector<Answer> answers, QString file)
        : m_bus(std::move(bus))
        , m_answers(std::move(answers))
        , m_file(std::move(file))
    {
        // The object is registered before the name, so a client that finds the name also finds the
        // object. The destructor goes the other way round.
        m_bus.registerObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakePortal() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

    std::vector<bool> interactive; // one per request

public slots:
    // Qt fills in the trailing QDBusMessage with the call itself; it is not part of the D-Bus
    // signature. It is needed here for the sender's bus name.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& message)
    {
        interactive.push_back(options.value(QStringLiteral("interactive")).toBool());
        // The request path is built from the sender and the caller's token, so the caller can work
        // it out in advance. A sender ":1.42" loses its colon and becomes "1_42".
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The request was recorded above, so the size is at least 1. With two answers, requests 1,
        // 2 and 3 use indexes 0, 1 and 1. The list of answers must not be empty.
        const Answer answer = m_answers[std::min(interactive.size(), m_answers.size()) - 1];
        if (answer != Answer::Silent)
            QTimer::singleShot(0, this, [this, path, answer] { respond(path, answer); });
        return QDBusObjectPath(path);
    }

private:
    void respond(const QString& path, Answer answer)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        const uint code = answer == Answer::Picture ? 0 : answer == Answer::Cancelled ? 1 : 2;
        QVariantMap results;
        if (answer == Answer::Picture)
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(m_file).toString());
        signal << code << results;
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
    std::vector<Answer> m_answers;
    QString m_file;
};

// Short waits, so that the silent cases finish quickly.
constexpr PortalScreenshot::Timeouts quick { 200ms, 200ms };

// The portal's temporary file, a picture of the whole desktop.
class PortalFixture : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon started";
        desktop = knownPicture(400, 250);
        portalFile = folder.filePath(QStringLiteral("Screenshot.png"));
        ASSERT_TRUE(desktop.save(portalFile));
    }

    // The caller has to keep the returned pointer, because destroying the fake takes the portal's
    // name off the bus.
    std::unique_ptr<FakePortal> portal(std::vector<Answer> answers)
    {
        return std::make_unique<FakePortal>(bus.connect(), std::move(answers), portalFile);
    }

    PrivateBus bus;
    QTemporaryDir folder;
    QImage desktop;
    QString portalFile;
};

TEST_F(PortalFixture, AnswersGiveThePictureOnlyWhenThePortalHandsOneOut)
{
    // Only the answer Other leads to a second request, this time with the dialog; a cancellation
    // or silence ends the attempt. In "not at all" the single answer repeats, so both requests get
    // Other.
    const struct {
        const char* name;
        std::vector<Answer> answers;
        std::vector<bool> interactive; // the requests made, in order
        bool taken;
    } cases[] = {
        { "taken unasked", { Answer::Picture }, { false }, true },
        { "cancelled", { Answer::Cancelled }, { false }, false },
        { "not unasked, then taken with the dialog", { Answer::Other, Answer::Picture }, { false, true },
            true },
        { "not unasked, then cancelled in the dialog", { Answer::Other, Answer::Cancelled }, { false, true },
            false },
        { "not at all", { Answer::Other }, { false, true }, false },
        { "never answered", { Answer::Silent }, { false }, false },
        { "not unasked, then never answered", { Answer::Other, Answer::Silent }, { false, true }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful case removes the file, so it is written again for each one.
        ASSERT_TRUE(desktop.save(portalFile));
        // Lives for one round only, which frees the portal's name for the next round's fake.
        const auto fake = portal(c.answers);
        const QImage picture = PortalScreenshot(bus.connect(), quick).takeDesktop();
        EXPECT_EQ(fake->interactive, c.interactive);
        if (c.taken)
            EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), desktop);
        else
            EXPECT_TRUE(picture.isNull());
        // The portal's temporary file does not outlive the read.
        EXPECT_EQ(QFile::exists(portalFile), !c.taken);
    }
}

TEST_F(PortalFixture, NoPortalOnTheBusOrNoBusGivesNoPicture)
{
    EXPECT_TRUE(PortalScreenshot(bus.connect(), { 10s, 10s }).takeDesktop().isNull())
        << "the call fails at once rather than after the timeout";
    // Nothing listens at this path, so the connection is never established and the request has to
    // end with a null picture.
    EXPECT_TRUE(PortalScreenshot(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                     QStringLiteral("scrawlpad-test-nobus")),
        quick)
                    .takeDesktop()
                    .isNull());
    // This connection was not made through PrivateBus, whose destructor therefore does not know
    // its name.
    QDBusConnection::disconnectFromBus(QStringLiteral("scrawlpad-test-nobus"));
}

TEST_F(PortalFixture, AStartThePortalRefusesShowsTheErrorAndThePaletteStaysIdle)
{
    for (const Answer answer : { Answer::Cancelled, Answer::Silent }) {
        messages.clear();
        const auto fake = portal({ answer });
        QDBusConnection client = bus.connect();
        // The reader refers to client rather than owning it, so client has to live until the start
        // below has run.
        setScreenReader([&] { return readScreenThroughPortal(client, quick); });
        showPalette();
        ToolForm->StartFertigBtnClick();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
            QStringLiteral("Der Bildschirm kann nicht gelesen werden. Es wurde kein Bild aufgenommen."));
        EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
        EXPECT_EQ(ToolForm->StartFertigStatus, 0);
        EXPECT_FALSE(ScreenForm->isVisible());
        EXPECT_TRUE(ToolForm->isVisible());
    }
}

TEST_F(PortalFixture, AStartThroughThePortalFreezesThePrimaryScreensPart)
{
    // The offscreen platform has one screen: its part is the top-left corner
    // of a desktop picture as large as the screen.
    const QSize screen = primaryScreenSize();
    // Replaces the 400 x 250 picture from SetUp. With exactly the screen's size, the part cut out
    // is the whole picture and can be compared with it directly.
    desktop = knownPicture(screen.width(), screen.height());
    ASSERT_TRUE(desktop.save(portalFile));
    const auto fake = portal({ Answer::Picture });
    QDBusConnection client = bus.connect();
    setScreenReader([&] { return readScreenThroughPortal(client, quick); });
    showPalette();
    ToolForm->StartFertigBtnClick();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ToolForm->StartFertigStatus, 1);
    EXPECT_TRUE(ScreenForm->isVisible());
    EXPECT_EQ(ToolForm->drawing.OrigBmp.toImage().convertToFormat(QImage::Format_RGB32), desktop);
    EXPECT_FALSE(QFile::exists(portalFile));
}

// Each expected part is the primary rectangle moved by the desktop's corner and scaled by picture
// size over desktop size. A desktop starting at (-40, -10) puts a primary at (0, 0) at pixel (40,
// 10). At 105 / 70 = 1.5 the left edge 25 becomes 37.5, rounded to 38, and the right edge 70
// becomes 105, so the width is 67; rounding 45 * 1.5 = 67.5 by itself would give 68. A part
// reaching past the picture is cut at its edge, from 40 to 20 pixels.
TEST(PrimaryOutput, ThePrimaryOutputsPartOfTheDesktopInThePicturesPixels)
{
    const struct {
        const char* name;
        QSize picture;
        QRect desktop;
        QRect primary;
        QRect part;
    } cases[] = {
        { "one output", { 40, 30 }, { 0, 0, 40, 30 }, { 0, 0, 40, 30 }, { 0, 0, 40, 30 } },
        { "primary on the left", { 70, 30 }, { 0, 0, 70, 30 }, { 0, 0, 40, 30 }, { 0, 0, 40, 30 } },
        { "primary on the right, lower and smaller", { 70, 30 }, { 0, 0, 70, 30 }, { 40, 10, 30, 20 },
            { 40, 10, 30, 20 } },
        { "a desktop left of and above zero", { 70, 30 }, { -40, -10, 70, 30 }, { 0, 0, 30, 20 },
            { 40, 10, 30, 20 } },
        { "outputs at scale 2", { 140, 60 }, { 0, 0, 70, 30 }, { 40, 0, 30, 30 }, { 80, 0, 60, 60 } },
        { "a fractional scale rounds the edges", { 105, 45 }, { 0, 0, 70, 30 }, { 25, 0, 45, 30 },
            { 38, 0, 67, 45 } },
        { "a primary output reaching past the picture", { 40, 30 }, { 0, 0, 40, 30 }, { 20, 0, 40, 30 },
            { 20, 0, 20, 30 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = knownPicture(c.picture.width(), c.picture.height());
        EXPECT_EQ(primaryOutputOf(picture, c.desktop, c.primary), picture.copy(c.part));
    }
}

} // namespace

#include "test_portal_screenshot.moc"

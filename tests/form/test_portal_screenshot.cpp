/*
 * Runs the reading of the screen through the desktop's screenshot portal against a fake portal on
 * a private bus, first directly and then behind the palette's Start button. A request travels over
 * D-Bus to the fake, which returns a request path and later sends a Response signal on it, with
 * the address of a picture file for a yes. Reader and fake share only the bus and that file, so
 * the tests judge by the picture, the messages and the files left over. Temporary, runtime and
 * home folders lie in a throwaway tree. One fake must leave the bus before the next takes its
 * name. The last test needs no bus and checks how one output is cut out of the desktop's picture.
 */
#include "FormFixture.h"
#include "PrivateBus.h"
#include "drawing/PortalScreenshot.h"
#include "drawing/ScreenCapture.h"
#include "palette/Kontextmenue.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Held: not answered until the test says so, as a desktop asking its user.
enum class Answer { Picture, Cancelled, Other, Silent, Held };

// The portal's Screenshot interface: answers each request with the next of
// its answers (the last one repeats), through the request's Response signal
// after the call has returned, as the real portal does.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    // With `saves`, the portal writes that picture to its file as it
    // answers, as back ends that save each screenshot anew do.
    FakePortal(QDBusConnection bus, std::vector<Answer> answers, QString file, QImage saves = {})
        : m_bus(std::move(bus))
        , m_answers(std::move(answers))
        , m_file(std::move(file))
        , m_saves(std::move(saves))
    {
        // The object is exported before the name is taken, so a caller that finds the name on the
        // bus also finds the Screenshot slot behind it. ExportAllSlots puts the slot under the
        // interface named in Q_CLASSINFO.
        m_bus.registerObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakePortal() override
    {
        // Giving the name back lets the next fake register it: registerService does not queue
        // behind an owner, it fails.
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

    // Its size also picks the next entry of m_answers, so nothing but Screenshot may add to it.
    std::vector<bool> interactive; // one per request

public slots:
    // Qt fills in the trailing QDBusMessage itself; it is no argument of the D-Bus call. The
    // returned path names the request, and the answer follows as a signal from that path.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& message)
    {
        interactive.push_back(options.value(QStringLiteral("interactive")).toBool());
        // The path is built from the caller's unique name and its token, so the caller can work it
        // out and listen before the call returns. A sender ":1.42" loses its colon and becomes
        // "1_42", which gives ".../request/1_42/<token>".
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The entry for this request is already in interactive, so the first request has size 1
        // and reads index 0. With two answers a third request gives min(3, 2) - 1 = 1, the last
        // one again. The list must hold at least one answer, or the index wraps round.
        const Answer answer = m_answers[std::min(interactive.size(), m_answers.size()) - 1];
        // Held only notes the path, and a later held request replaces it. Silent does nothing at
        // all. For the others the timer of 0 ms puts the signal behind the return of this slot,
        // and with this as its context it is dropped if the fake is destroyed first.
        if (answer == Answer::Held)
            m_held = path;
        else if (answer != Answer::Silent)
            QTimer::singleShot(0, this, [this, path, answer] { respond(path, answer); });
        return QDBusObjectPath(path);
    }

public:
    // Answers the request held last, as the desktop does once its user has.
    void answerHeld(Answer answer)
    {
        // Needs an earlier request that was answered with Held, as m_held is the path the signal
        // is sent from.
        respond(m_held, answer);
    }

    // The portal leaves the bus, as when it crashes.
    void leave()
    {
        // Only the name goes. The object and its record of requests stay, so a test can still read
        // interactive afterwards.
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

private:
    // Sends the Response signal for one request. The codes are the portal's own: 0 for success, 1
    // for cancelled by the user, 2 for ended in another way. Only a success carries a uri.
    void respond(const QString& path, Answer answer)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        const uint code = answer == Answer::Picture ? 0 : answer == Answer::Cancelled ? 1 : 2;
        QVariantMap results;
        if (answer == Answer::Picture) {
            // The file is written before the signal goes out, so it is there when the reader
            // learns its name. Without a picture to save, the answer names whatever the test has
            // put at m_file, which may be nothing.
            if (!m_saves.isNull())
                m_saves.save(m_file, "PNG");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(m_file).toString());
        }
        signal << code << results;
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
    std::vector<Answer> m_answers;
    QString m_file;
    QImage m_saves;
    // Path of the request held last, kept for answerHeld.
    QString m_held;
};

// Both limits are short, so that a request nobody answers holds a test up for a fraction of a
// second only.
constexpr PortalScreenshot::Timeouts quick { 200ms, 200ms };

// An environment variable set while it lives, and as it was after.
class ScopedVariable {
public:
    // The old state is read in the initialisers, before the body overwrites it. m_wasSet is needed
    // beside m_saved because qgetenv gives an empty array for an unset variable as well as for an
    // empty one. The name is kept as a pointer and must outlive the object, as a literal does.
    ScopedVariable(const char* name, const QString& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, perhaps over a value set in between.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

// The test's own temporary, runtime and home folders, named by TMPDIR,
// XDG_RUNTIME_DIR and HOME while they live, the home with its Pictures.
class Places {
public:
    Places()
    {
        // mkdir makes one level at a time, so "home" has to stand before "home/Pictures".
        for (const char* folder : { "tmp", "runtime", "home", "home/Pictures", "elsewhere" })
            QDir(m_root.path()).mkdir(QString::fromLatin1(folder));
    }
    QString path(const QString& relative) const
    {
        return QDir(m_root.path()).filePath(relative);
    }
    // Every name in the places, links not followed.
    QStringList entries() const
    {
        // Paths are relative to the root and sorted, so two listings can be compared as they are.
        // QDir::System keeps links in the list even if their target is gone. A link to a folder
        // counts as one name: "tmp/home" appears, "tmp/home/Screenshot.png" does not.
        QStringList found;
        QDirIterator it(m_root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(m_root.path()).relativeFilePath(it.next()));
        found.sort();
        return found;
    }

private:
    // Has to stay the first member: the variables below call path() while they are initialised. On
    // destruction they go first, so the environment is restored before the folders are deleted.
    QTemporaryDir m_root;
    ScopedVariable m_temporary { "TMPDIR", path(QStringLiteral("tmp")) };
    ScopedVariable m_runtime { "XDG_RUNTIME_DIR", path(QStringLiteral("runtime")) };
    ScopedVariable m_home { "HOME", path(QStringLiteral("home")) };
};

// The portal's temporary file, a picture of the whole desktop.
class PortalFixture : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon started";
        desktop = knownPicture(400, 250);
        portalFile = places.path(QStringLiteral("tmp/Screenshot.png"));
        ASSERT_TRUE(desktop.save(portalFile));
    }

    // With `savesAnew`, the portal writes the desktop's picture at each answer.
    std::unique_ptr<FakePortal> portal(std::vector<Answer> answers, bool savesAnew = false)
    {
        // Without savesAnew the fake gets a null picture and never writes; the file must then be
        // in place before the request.
        return std::make_unique<FakePortal>(
            bus.connect(), std::move(answers), portalFile, savesAnew ? desktop : QImage());
    }

    // Declared first and so destroyed last among these members, after the places have put the
    // environment back.
    PrivateBus bus;
    Places places;
    QImage desktop;
    QString portalFile;
};

// Each case runs one request against a fake of its own. A yes must give the picture, a no must set
// refused, and silence beyond the quick limits must come back as an open question instead of a
// refusal.
TEST_F(PortalFixture, AnswersGiveThePictureOnlyWhenThePortalHandsOneOut)
{
    const struct {
        const char* name;
        Answer answer;
        bool taken;
        bool refused;
        // Not answered at once: the desktop asks its user.
        bool asking;
    } cases[] = {
        { "taken", Answer::Picture, true, false, false },
        { "cancelled", Answer::Cancelled, false, true, false },
        { "refused", Answer::Other, false, true, false },
        { "not answered at once", Answer::Silent, false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved again for each case, since a successful read removes the file.
        ASSERT_TRUE(desktop.save(portalFile));
        const auto fake = portal({ c.answer });
        const ScreenAnswer answer = PortalScreenshot(bus.connect(), quick).takeDesktop();
        const QImage& picture = answer.picture;
        // Comparing the whole list checks two things at once: exactly one entry means one request,
        // and false means it did not ask for the dialog.
        EXPECT_EQ(fake->interactive, std::vector<bool> { false })
            << "one request, never with the portal's dialog";
        EXPECT_EQ(answer.refused, c.refused);
        EXPECT_EQ(answer.question != nullptr, c.asking);
        // QImage's comparison takes the pixel format into account, and a picture decoded from PNG
        // may come in another format than the one drawn here.
        if (c.taken)
            EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), desktop);
        else
            EXPECT_TRUE(picture.isNull());
        // The portal's temporary file does not outlive the read.
        EXPECT_EQ(QFile::exists(portalFile), !c.taken);
    }
}

// ByThePortal: the fake portal saves the picture there as it answers.
enum class Made { Picture, Text, OthersPicture, Link, ByThePortal };

// Makes the file at `relative` in the places; a link points to the place `target`.
void make(const Places& places, const char* relative, Made made, const char* target, const QImage& picture)
{
    // The ASSERT macros return from this function only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    const QString path = places.path(QString::fromLatin1(relative));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    switch (made) {
    // Only the folder is made here; the file itself must not exist before the request, as its
    // being new is what the case is about.
    case Made::ByThePortal:
        break;
    case Made::Picture:
    case Made::OthersPicture:
        ASSERT_TRUE(picture.save(path, "PNG"));
        break;
    case Made::Text: {
        QFile text(path);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Einkaufsliste: Brot, Milch\n");
        break;
    }
    case Made::Link:
        // The link holds the target's absolute path, so it works from whichever folder it lies in.
        // The target may be a folder, as in the cases that reach a picture through one.
        ASSERT_TRUE(QFile::link(places.path(QString::fromLatin1(target)), path));
        break;
    }
    if (made == Made::OthersPicture) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0)
            << "handing a file to another user needs root, as the tests run in CI";
    }
}

// The table draws the line for deleting. A picture directly in the temporary or runtime folder
// goes; one directly in the home or Pictures folder goes only if it was saved during the request.
// Text files, links, other users' files, deeper folders and other places stay. What counts is
// where the file really lies: "home/temporary/Screenshot.png" leads to "tmp/Screenshot.png", which
// is removed, while "tmp/home/Screenshot.png" leads into the home folder and stays.
TEST_F(PortalFixture, OnlyThePortalsOwnPictureIsRemovedAfterReading)
{
    struct File {
        const char* path;
        Made made;
        const char* target = nullptr;
    };
    const struct {
        const char* name;
        std::vector<File> files;
        const char* named; // the file the portal's answer names
        bool taken;
        const char* removed; // the name gone after the read, if any
    } cases[] = {
        { "a picture in the temporary folder", { { "tmp/Screenshot.png", Made::Picture } },
            "tmp/Screenshot.png", true, "tmp/Screenshot.png" },
        { "a picture in the runtime folder", { { "runtime/Screenshot.png", Made::Picture } },
            "runtime/Screenshot.png", true, "runtime/Screenshot.png" },
        { "the user's text file in the temporary folder", { { "tmp/notes.txt", Made::Text } },
            "tmp/notes.txt", false, nullptr },
        { "a picture saved in the home folder", { { "home/Screenshot.png", Made::Picture } },
            "home/Screenshot.png", true, nullptr },
        { "a picture deeper in the runtime folder, as the document portal shows the user's files",
            { { "runtime/doc/4f2a/Screenshot.png", Made::Picture } }, "runtime/doc/4f2a/Screenshot.png", true,
            nullptr },
        { "a link in the temporary folder to a picture there",
            { { "tmp/picture.png", Made::Picture }, { "tmp/Screenshot.png", Made::Link, "tmp/picture.png" } },
            "tmp/Screenshot.png", true, nullptr },
        { "another user's picture in the temporary folder", { { "tmp/Screenshot.png", Made::OthersPicture } },
            "tmp/Screenshot.png", true, nullptr },
        { "a picture in the home folder named through a link in the temporary folder",
            { { "home/Screenshot.png", Made::Picture }, { "tmp/home", Made::Link, "home" } },
            "tmp/home/Screenshot.png", true, nullptr },
        { "a picture in the temporary folder named through a link in the home folder",
            { { "tmp/Screenshot.png", Made::Picture }, { "home/temporary", Made::Link, "tmp" } },
            "home/temporary/Screenshot.png", true, "tmp/Screenshot.png" },
        { "a picture the portal saves in the Pictures folder",
            { { "home/Pictures/Bildschirmfoto.png", Made::ByThePortal } }, "home/Pictures/Bildschirmfoto.png",
            true, "home/Pictures/Bildschirmfoto.png" },
        { "a picture the portal saves in the home folder", { { "home/Screenshot-3.png", Made::ByThePortal } },
            "home/Screenshot-3.png", true, "home/Screenshot-3.png" },
        { "a picture in the Pictures folder from before the request",
            { { "home/Pictures/Screenshot.png", Made::Picture } }, "home/Pictures/Screenshot.png", true,
            nullptr },
        { "a picture the portal saves in another folder",
            { { "elsewhere/Screenshot.png", Made::ByThePortal } }, "elsewhere/Screenshot.png", true,
            nullptr },
        { "a picture the portal saves deeper in the Pictures folder",
            { { "home/Pictures/Screenshots/Screenshot.png", Made::ByThePortal } },
            "home/Pictures/Screenshots/Screenshot.png", true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the three variables anew over those of the fixture's places for this case, and its
        // end brings the fixture's values back, so no case sees the files of another.
        const Places own;
        bool portalSaves = false;
        for (const File& file : c.files) {
            ASSERT_NO_FATAL_FAILURE(make(own, file.path, file.made, file.target, desktop));
            portalSaves = portalSaves || file.made == Made::ByThePortal;
        }
        // Becomes the listing expected after the read: what is there now, plus the file the portal
        // will save, minus the one to be removed. For "home/Pictures/Bildschirmfoto.png" the name
        // is added and taken out again, leaving just the five folders; for
        // "elsewhere/Screenshot.png" it is added and stays.
        QStringList left = own.entries();
        if (portalSaves)
            left.append(QString::fromLatin1(c.named));
        // The appended name stands at the end, while entries() returns a sorted list.
        left.sort();
        if (c.removed) {
            // Fails if the table names a file that would not be there, which would otherwise make
            // the case pass without a removal.
            ASSERT_TRUE(left.removeOne(QString::fromLatin1(c.removed)));
        }
        // New files are stamped with a coarse clock: what was there before
        // the request must lie a tick behind it.
        std::this_thread::sleep_for(30ms);
        const FakePortal fake(bus.connect(), { Answer::Picture }, own.path(QString::fromLatin1(c.named)),
            portalSaves ? desktop : QImage());
        const QImage picture = PortalScreenshot(bus.connect(), quick).takeDesktop().picture;
        if (c.taken)
            EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), desktop);
        else
            EXPECT_TRUE(picture.isNull());
        // Comparing the whole tree also catches a link deleted in place of its target, or the
        // target in place of the link.
        EXPECT_EQ(own.entries(), left);
    }
}

TEST_F(PortalFixture, NoPortalOnTheBusOrNoBusGivesNoPicture)
{
    // The bus works here but nobody owns the portal's name, so the daemon itself answers the call
    // with an error.
    EXPECT_TRUE(PortalScreenshot(bus.connect(), { 10s, 10s }).takeDesktop().picture.isNull())
        << "the call fails at once rather than after the timeout";
    EXPECT_TRUE(PortalScreenshot(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                     QStringLiteral("scrawlpad-test-nobus")),
        quick)
                    .takeDesktop()
                    .picture.isNull());
    // Qt keeps connections in a table by name; this takes the entry out, so the name can be used
    // again.
    QDBusConnection::disconnectFromBus(QStringLiteral("scrawlpad-test-nobus"));
}

const QString unreadable
    = QStringLiteral("Der Bildschirm kann nicht gelesen werden. Es wurde kein Bild aufgenommen.");
// Only the beginning of the message, as the tests compare with startsWith and leave open what
// follows.
const QString refusedByTheDesktop = QStringLiteral("Der Desktop hat das Bild des Bildschirms verweigert");

// The reader is put behind the Start button, so a refusal has to travel from the portal's signal
// to one error message, with the palette still shown and no pass begun.
TEST_F(PortalFixture, AStartTheDesktopRefusesAtOnceTellsSoAndThePaletteStaysIdle)
{
    const struct {
        const char* name;
        // Answers of the portal's request; Picture with no file of the portal: nothing to read.
        Answer answer;
        QString message;
    } cases[] = {
        { "refused, as a stored no is", Answer::Other, refusedByTheDesktop },
        { "cancelled", Answer::Cancelled, refusedByTheDesktop },
        { "a file without a picture", Answer::Picture, unreadable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // With the file gone, the Picture answer names a path where nothing can be read. That must
        // give the message for an unreadable screen, not the one for a refusal.
        ASSERT_TRUE(!QFile::exists(portalFile) || QFile::remove(portalFile));
        const auto fake = portal({ c.answer });
        QDBusConnection client = bus.connect();
        setScreenReader([&] { return readScreenThroughPortal(client, quick); });
        showPalette();
        ToolForm->StartFertigBtnClick();
        // Must stop the test on failure, since the lines below read messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(c.message)) << messages[0].text.toStdString();
        EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
        EXPECT_EQ(ToolForm->StartFertigStatus, 0);
        EXPECT_FALSE(ScreenForm->isVisible());
        EXPECT_TRUE(ToolForm->isVisible());
    }
}

// A Start whose request the desktop holds while it asks its user.
class QuestionFixture : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        // The desktop's picture as large as the offscreen screen, saved anew at each answer.
        const QSize screen = primaryScreenSize();
        // Replaces the small picture of the base fixture, and must come before portal(), which
        // hands the fake a copy of desktop to save.
        desktop = knownPicture(screen.width(), screen.height());
        // The first request is held and later ones get a picture. After the user's yes the program
        // asks once more, and that second request delivers the picture to freeze.
        fake = portal({ Answer::Held, Answer::Picture }, true);
        client = bus.connect();
    }

    void start(PortalScreenshot::Timeouts timeouts)
    {
        // The limits are captured by value because the reader may be called again after start()
        // has returned, when the desktop has answered.
        setScreenReader([this, timeouts] { return readScreenThroughPortal(client, timeouts); });
        showPalette();
        ToolForm->StartFertigBtnClick();
    }

    static bool pending()
    {
        // Start looks pressed but cannot be used, neither by the button nor by the menu, and no
        // pass has begun. It is static, as the forms are reached without the fixture.
        const QAction* item = ToolForm->PopupMenu1->Item(QStringLiteral("StartFertig1"));
        return ToolForm->isVisible() && ToolForm->StartFertigBtn->isDown()
            && !ToolForm->StartFertigBtn->isEnabled() && !item->isEnabled()
            && ToolForm->StartFertigStatus == 0 && !ScreenForm->isVisible();
    }

    static bool idle()
    {
        // Not the mere opposite of pending(): while the screen is frozen neither of the two holds,
        // so tests wait for the one they mean.
        const QAction* item = ToolForm->PopupMenu1->Item(QStringLiteral("StartFertig1"));
        return ToolForm->isVisible() && !ToolForm->StartFertigBtn->isDown()
            && ToolForm->StartFertigBtn->isEnabled() && item->isEnabled() && ToolForm->StartFertigStatus == 0
            && !ScreenForm->isVisible();
    }

    // Runs the event loop until the condition holds; false after a generous guard.
    static bool eventually(const std::function<bool()>& condition, std::chrono::seconds guard = 30s)
    {
        // The condition is asked once more after the loop, so one that came true in the last round
        // counts even if the time is up. It is called many times and must not change anything.
        QDeadlineTimer deadline(guard);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    // Destroyed before the base fixture's bus, so the fake can still give up its name there.
    std::unique_ptr<FakePortal> fake;
    QDBusConnection client { QString() };
};

TEST_F(QuestionFixture, WhileTheDesktopAsksStartIsPendingAndASecondStartDoesNothing)
{
    start(quick);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(pending());
    // Three ways to start again: the click handler called directly, which a disabled button does
    // not stop, the start request, and the key. Events are then processed so that a request made
    // by one of them could reach the fake and show up in interactive.
    ToolForm->StartFertigBtnClick();
    ToolForm->requestStart();
    QTest::keyClick(ToolForm, Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_EQ(fake->interactive, std::vector<bool> { false }) << "a second request was made";
    EXPECT_TRUE(pending());
}

TEST_F(QuestionFixture, TheDesktopsAnswerEndsThePendingStart)
{
    const struct {
        const char* name;
        // How the desktop answers the held request; nothing: it leaves the bus.
        std::optional<Answer> answer;
        // The message shown; empty: the screen is frozen.
        QString message;
    } cases[] = {
        { "allowed", Answer::Picture, QString() },
        { "denied", Answer::Other, refusedByTheDesktop },
        { "the dialog closed", Answer::Cancelled, refusedByTheDesktop },
        { "the portal gone", std::nullopt, unreadable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's portal leaves the bus before this one takes its name.
        fake.reset();
        fake = portal({ Answer::Held, Answer::Picture }, true);
        messages.clear();
        start(quick);
        ASSERT_TRUE(pending());
        if (c.answer)
            fake->answerHeld(*c.answer);
        else
            fake->leave();
        if (c.message.isEmpty()) {
            // The answer comes as a signal and the second request follows it, so the result
            // appears only while the event loop runs.
            ASSERT_TRUE(eventually([] { return ScreenForm->isVisible(); })) << "not frozen";
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(ToolForm->StartFertigStatus, 1);
            EXPECT_EQ(ToolForm->drawing.OrigBmp.toImage().convertToFormat(QImage::Format_RGB32), desktop);
            EXPECT_EQ(fake->interactive, (std::vector<bool> { false, false }))
                << "as a click on Start after the yes";
            // Ends the pass, so that the palette can become idle below and the next case can start
            // afresh.
            ToolForm->StartFertigBtnClick();
        } else {
            ASSERT_TRUE(eventually([this] { return !messages.empty(); })) << "no message";
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.startsWith(c.message)) << messages[0].text.toStdString();
            EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
            EXPECT_EQ(fake->interactive, std::vector<bool> { false }) << "asked again after the answer";
        }
        EXPECT_TRUE(eventually(idle)) << "the palette is not idle again";
        // The order of the cases matters here. SetUp leaves a file at this path, and the read in
        // the first case, "allowed", removes it; the cases after it never write one. With a denied
        // case first, the file from SetUp would still be there.
        EXPECT_FALSE(QFile::exists(portalFile)) << "the portal's file outlived the answer";
    }
}

// The program's own time limits, as it runs: an answer after a minute still freezes.
TEST_F(QuestionFixture, AnAnswerAfterAMinuteStillFreezes)
{
    start({});
    ASSERT_TRUE(pending());
    // The guard of 90 s below has to be longer than these 60 s; the default of 30 s would run out
    // before the answer.
    QTimer::singleShot(60s, fake.get(), [this] { fake->answerHeld(Answer::Picture); });
    ASSERT_TRUE(eventually([] { return !pending(); }, 90s));
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(eventually([] { return ScreenForm->isVisible(); })) << "not frozen";
    EXPECT_EQ(ToolForm->drawing.OrigBmp.toImage().convertToFormat(QImage::Format_RGB32), desktop);
}

// The portal answers at once here, within the quick limits, so the click itself returns with the
// screen frozen and the checks need no waiting.
TEST_F(PortalFixture, AStartThroughThePortalFreezesThePrimaryScreensPart)
{
    // The offscreen platform has one screen: its part is the top-left corner
    // of a desktop picture as large as the screen.
    const QSize screen = primaryScreenSize();
    desktop = knownPicture(screen.width(), screen.height());
    // This fake does not save anything, so the larger picture has to replace the one from SetUp on
    // disk before the request.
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

// Expected parts follow from moving the output by the desktop's corner, then scaling by picture
// size over desktop size. With the desktop at (-40, -10), an output at (0, 0) starts at (40, 10).
// At 105 / 70 = 1.5 the left edge 25 gives 37.5, rounded to 38, and the right edge 70 gives 105,
// so the width is 105 - 38 = 67; scaling the width alone, 45 * 1.5 = 67.5, could round to 68 and
// pass the edge. An output from 20 to 60 in a picture 40 wide is cut to 20.
TEST(OutputPart, AnOutputsPartOfTheDesktopInThePicturesPixels)
{
    const struct {
        const char* name;
        QSize picture;
        QRect desktop;
        QRect output;
        QRect part;
    } cases[] = {
        { "one output", { 40, 30 }, { 0, 0, 40, 30 }, { 0, 0, 40, 30 }, { 0, 0, 40, 30 } },
        { "the output on the left", { 70, 30 }, { 0, 0, 70, 30 }, { 0, 0, 40, 30 }, { 0, 0, 40, 30 } },
        { "the output on the right, lower and smaller", { 70, 30 }, { 0, 0, 70, 30 }, { 40, 10, 30, 20 },
            { 40, 10, 30, 20 } },
        { "a desktop left of and above zero", { 70, 30 }, { -40, -10, 70, 30 }, { 0, 0, 30, 20 },
            { 40, 10, 30, 20 } },
        { "outputs at scale 2", { 140, 60 }, { 0, 0, 70, 30 }, { 40, 0, 30, 30 }, { 80, 0, 60, 60 } },
        { "a fractional scale rounds the edges", { 105, 45 }, { 0, 0, 70, 30 }, { 25, 0, 45, 30 },
            { 38, 0, 67, 45 } },
        { "an output reaching past the picture", { 40, 30 }, { 0, 0, 40, 30 }, { 20, 0, 40, 30 },
            { 20, 0, 20, 30 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = knownPicture(c.picture.width(), c.picture.height());
        EXPECT_EQ(outputPartOf(picture, c.desktop, c.output), picture.copy(c.part));
    }
}

} // namespace

#include "test_portal_screenshot.moc"

/*
 * Tests reading the screen through KWin's D-Bus interface, against a fake KWin on a private bus.
 * The reader sends a call with the writing end of a pipe; the fake replies with size, format and
 * stride and then writes the raw rows into that pipe. The fake lives in a thread of its own,
 * because the reader blocks while it waits. An Answer chosen by the test decides where the
 * exchange breaks off. The last two tests run the palette's Start on top of this, with the portal
 * as second choice.
 */
#include "FormFixture.h"
#include "PrivateBus.h"
#include "drawing/KWinScreenShot.h"
#include "drawing/PortalScreenshot.h"
#include "drawing/ScreenCapture.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// How the fake KWin answers a capture. Short: half the pixels, then the pipe
// is closed; Empty: closed at once; Silent: kept open, nothing written;
// Mute: no answer at all; Unreadable: a layout of a format with a colour table.
enum class Answer { Picture, Refused, Failed, Short, Empty, Silent, Mute, Unreadable };

// What the fake hands out: the output's picture in KWin's pixels, a scale,
// rows padded by `padding` bytes, and optionally the alpha left below full.
struct Output {
    QImage picture; // in device pixels, Format_RGB32
    // Device pixels per logical pixel. A picture 300 x 180 at scale 2 belongs to an output of 150
    // x 90.
    int scale = 1;
    QImage::Format format = QImage::Format_RGB32;
    int padding = 0;
    bool translucent = false;
};

// The raw rows KWin would write for the output; with native-resolution
// false it writes the output's logical size, as KWin does.
QByteArray rawPixels(const Output& output, bool native, QSize& size, qsizetype& stride)
{
    // The smaller picture serves as a trap: if the reader forgets to ask for native resolution at
    // scale 2, the size and pixels no longer match.
    QImage picture = native ? output.picture
                            : output.picture.scaled(output.picture.size() / output.scale,
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture = picture.convertToFormat(output.format);
    size = picture.size();
    // For RGB888 at width 150 a row has 450 bytes, which QImage rounds up to 452; with a padding
    // of 12 the stride is 464.
    stride = picture.bytesPerLine() + output.padding;
    // The padding is filled with a value other than zero, so a reader that ignores the stride gets
    // visibly wrong pixels.
    QByteArray rows(stride * picture.height(), char(0x5A));
    for (int y = 0; y < picture.height(); ++y) {
        char* row = rows.data() + y * stride;
        // Copies only the picture's own bytes and leaves the filler in the padding.
        memcpy(row, picture.constScanLine(y), size_t(picture.bytesPerLine()));
        // Both 32-bit formats with alpha keep it in the pixel's last byte.
        for (int x = 0; output.translucent && x < picture.width(); ++x)
            row[x * 4 + 3] = char(0x80);
    }
    return rows;
}

// KWin's ScreenShot2 interface on a bus of its own thread, as KWin is
// another process: it answers while the reader waits.
class FakeKWin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.ScreenShot2")
    Q_PROPERTY(uint Version READ version)
public:
    FakeKWin(PrivateBus& bus, Output output)
        : m_output(std::move(output))
    {
        // The object moves to the running thread before it is registered, so its slots are called
        // there and never in the test's thread.
        m_thread.start();
        moveToThread(&m_thread);
        m_bus = bus.connect();
        m_bus.registerObject(QStringLiteral("/org/kde/KWin/ScreenShot2"), this,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        // The name comes last: whoever finds the service on the bus finds its object too.
        m_bus.registerService(QStringLiteral("org.kde.KWin.ScreenShot2"));
    }
    // Service and object leave the bus first, so no new call arrives, then the thread is stopped.
    // wait() is needed because a call may still be running and uses the members, and a QThread
    // must not be destroyed while it runs.
    ~FakeKWin() override
    {
        m_bus.unregisterService(QStringLiteral("org.kde.KWin.ScreenShot2"));
        m_bus.unregisterObject(QStringLiteral("/org/kde/KWin/ScreenShot2"));
        m_thread.quit();
        m_thread.wait();
    }

    uint version() const
    {
        return 4;
    }

    void answerWith(Answer answer)
    {
        // The test sets the answer in its own thread while the slot reads it in the fake's.
        const std::lock_guard lock(m_mutex);
        m_answer = answer;
    }

    struct Call {
        QString output;
        QVariantMap options;
    };
    // Returns a copy made under the lock, so the test can look through it while the fake goes on
    // recording.
    std::vector<Call> calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

public slots:
    // The order is: record the call, send the reply, write the pixels. The call is noted before
    // the answer is chosen, so refused and unanswered calls count as well.
    QVariantMap CaptureScreen(const QString& name, const QVariantMap& options,
        const QDBusUnixFileDescriptor& pipe, const QDBusMessage& message)
    {
        Answer answer;
        {
            const std::lock_guard lock(m_mutex);
            m_calls.push_back({ name, options });
            answer = m_answer;
        }
        // Tells Qt not to send the return value as the reply. The slot sends its own message, or
        // none at all for Mute, so the empty maps returned below reach nobody.
        message.setDelayedReply(true);
        if (answer == Answer::Refused || answer == Answer::Failed) {
            m_bus.send(message.createErrorReply(answer == Answer::Refused
                    ? QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized")
                    : QStringLiteral("org.kde.KWin.ScreenShot2.Error.InvalidScreen"),
                QStringLiteral("nein")));
            return {};
        }
        // Kept open until the fake goes: the reader sees no end of the pipe.
        m_held.push_back(pipe);
        if (answer == Answer::Mute)
            return {};
        QSize size;
        qsizetype stride = 0;
        const QByteArray rows
            = rawPixels(m_output, options.value(QStringLiteral("native-resolution")).toBool(), size, stride);
        // Only the stated format changes; the rows that follow are those of the real one. The
        // reader has to turn the picture down by what the reply says.
        const int format = answer == Answer::Unreadable ? QImage::Format_Indexed8 : m_output.format;
        // Sent before the pixels, because a pipe holds only a limited amount: a reader still
        // waiting for the reply would not empty it, and the write would block.
        m_bus.send(
            message.createReply(QVariant(QVariantMap { { QStringLiteral("type"), QStringLiteral("raw") },
                { QStringLiteral("format"), uint(format) }, { QStringLiteral("width"), uint(size.width()) },
                { QStringLiteral("height"), uint(size.height()) }, { QStringLiteral("stride"), uint(stride) },
                { QStringLiteral("scale"), double(m_output.scale) }, { QStringLiteral("screen"), name } })));
        if (answer == Answer::Silent)
            return {};
        // Gives up the extra hold on the pipe, so that its end closes with the slot and the reader
        // sees where the data stops. For Short and Empty this is how it learns that pixels are
        // lacking.
        m_held.pop_back();
        // A reader that gave up has closed its end: the write fails rather
        // than ending the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // Blocks the signal for this thread alone. Writing to a closed pipe then returns -1, which
        // ends the loop below.
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const qsizetype written = answer == Answer::Empty ? 0
            : answer == Answer::Short                     ? rows.size() / 2
                                                          : rows.size();
        // write() may take fewer bytes than offered, so the loop goes on from where the last step
        // ended.
        for (qsizetype done = 0; done < written;) {
            const ssize_t step
                = ::write(pipe.fileDescriptor(), rows.constData() + done, size_t(written - done));
            if (step <= 0)
                break;
            done += step;
        }
        return {};
    }

private:
    Output m_output;
    QThread m_thread;
    QDBusConnection m_bus { QString() };
    // Guards m_answer and m_calls, which both threads use; mutable because calls() is const.
    mutable std::mutex m_mutex;
    Answer m_answer = Answer::Picture;
    std::vector<Call> m_calls;
    // Pipes that stay open for the Silent and Mute answers, until the fake is destroyed.
    std::vector<QDBusUnixFileDescriptor> m_held;
};

// One second for each of the two waits, since the cases without an answer or without pixels have
// to run them out.
constexpr KWinScreenShot::Timeouts quick { 1000ms, 1000ms };

class KWinFixture : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // An empty address means there is no bus, and no test here could say anything without one.
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon started";
    }

    PrivateBus bus;
};

TEST_F(KWinFixture, EachFormatArrivesPixelExactInTheOutputsOwnPixels)
{
    const struct {
        const char* name;
        QImage::Format format;
        int scale;
        int padding;
        bool translucent; // the colour still shows as the output shows it
    } cases[] = {
        { "RGB32", QImage::Format_RGB32, 1, 0, false },
        { "ARGB32 at scale 2", QImage::Format_ARGB32, 2, 0, false },
        { "ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied, 1, 0, false },
        { "ARGB32 under a translucent window", QImage::Format_ARGB32, 1, 0, true },
        { "RGBX8888 at scale 2", QImage::Format_RGBX8888, 2, 0, false },
        { "RGBA8888 under a translucent window", QImage::Format_RGBA8888, 1, 0, true },
        { "ARGB32 premultiplied under a translucent window", QImage::Format_ARGB32_Premultiplied, 1, 0,
            true },
        { "RGBA8888 premultiplied under a translucent window", QImage::Format_RGBA8888_Premultiplied, 1, 0,
            true },
        { "RGBA8888 premultiplied", QImage::Format_RGBA8888_Premultiplied, 1, 0, false },
        { "RGB888 with padded rows", QImage::Format_RGB888, 1, 12, false },
        { "ARGB32 with padded rows at scale 2", QImage::Format_ARGB32, 2, 64, false },
        { "RGB30 of a deep output", QImage::Format_RGB30, 1, 0, false },
        { "A2BGR30 premultiplied", QImage::Format_A2BGR30_Premultiplied, 2, 0, false },
        { "RGBA64", QImage::Format_RGBA64, 1, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Not a multiple of the tile size: the edge tiles are filled too.
        const QImage picture = knownPicture(150 * c.scale, 90 * c.scale);
        // A new fake and a new reader for each case, so a case meets neither calls nor pipes of
        // the one before.
        FakeKWin kwin(bus, { picture, c.scale, c.format, c.padding, c.translucent });
        KWinScreenShot reader(bus.connect(), quick);
        reader.prepare(picture.size());
        const gdi::Bitmap read = reader.read(QStringLiteral("Virtual-1"));
        // The expected picture is the opaque original, even where the fake wrote an alpha of 0x80:
        // the reader must drop the alpha and neither blend with it nor divide by it.
        EXPECT_EQ(read.toImage(), picture);
        const auto calls = kwin.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].output, QStringLiteral("Virtual-1"));
        EXPECT_EQ(calls[0].options.value(QStringLiteral("include-cursor")), QVariant(false));
        // Without this option the fake would write half the width and height at scale 2.
        EXPECT_EQ(calls[0].options.value(QStringLiteral("native-resolution")), QVariant(true));
    }
}

TEST_F(KWinFixture, AFailedReadGivesNoPictureAndTheNextReadIsWhole)
{
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        { "refused", Answer::Refused },
        { "an error", Answer::Failed },
        { "half the pixels", Answer::Short },
        { "an empty pipe", Answer::Empty },
        { "a pipe never written", Answer::Silent },
        { "no answer", Answer::Mute },
        { "a picture with a colour table", Answer::Unreadable },
    };
    const QImage picture = knownPicture(130, 70);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeKWin kwin(bus, { picture });
        // The same reader makes both reads of a case, so anything left over from the failure would
        // show in the second picture.
        KWinScreenShot reader(bus.connect(), quick);
        kwin.answerWith(c.answer);
        EXPECT_TRUE(reader.read(QStringLiteral("Virtual-1")).isEmpty());
        // Nothing of the failed read is left in the next one's pipe.
        kwin.answerWith(Answer::Picture);
        EXPECT_EQ(reader.read(QStringLiteral("Virtual-1")).toImage(), picture);
        // One call for each read: the reader does not ask again on its own after a failure.
        EXPECT_EQ(kwin.calls().size(), 2u);
    }
}

TEST_F(KWinFixture, WithoutKWinOnTheBusOrWithoutABusNoPicture)
{
    EXPECT_TRUE(KWinScreenShot(bus.connect(), { 10s, 10s }).read(QStringLiteral("Virtual-1")).isEmpty())
        << "the question fails at once rather than after the timeout";
    const QString name = QStringLiteral("scrawlpad-test-no-bus");
    EXPECT_TRUE(
        KWinScreenShot(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), name), quick)
            .read(QStringLiteral("Virtual-1"))
            .isEmpty());
    // Qt keeps a named connection until it is told to drop it, even one that never reached a bus.
    QDBusConnection::disconnectFromBus(name);
}

const QString unreadable
    = QStringLiteral("Der Bildschirm kann nicht gelesen werden. Es wurde kein Bild aufgenommen.");

// A Start on a Plasma desktop: KWin's read first, the portal where it fails,
// as the program reads the screen; the portal is not on the bus.
class KWinStartFixture : public KWinFixture {
protected:
    // Installs the reader chain and presses Start as the palette's button does. An empty picture
    // from KWin leads on to the portal, which nobody offers on the private bus, so a failure of
    // KWin makes the whole Start fail.
    void start(FakeKWin& kwin, Answer answer)
    {
        kwin.answerWith(answer);
        setScreenReader([this] {
            const gdi::Bitmap picture = reader.read(QGuiApplication::primaryScreen()->name());
            return picture.isEmpty() ? readScreenThroughPortal(portalClient, {})
                                     : ScreenAnswer { picture.toImage(), nullptr };
        });
        showPalette();
        ToolForm->StartFertigBtnClick();
    }

    // Both members can use the bus here, because the base class and its PrivateBus are constructed
    // before them.
    KWinScreenShot reader { bus.connect(), quick };
    QDBusConnection portalClient = bus.connect();
};

TEST_F(KWinStartFixture, AStartThroughKWinFreezesItsPicture)
{
    // As large as the primary screen, since the picture stands for a capture of the whole screen.
    const QImage picture = knownPicture(primaryScreenSize().width(), primaryScreenSize().height());
    FakeKWin kwin(bus, { picture });
    start(kwin, Answer::Picture);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ToolForm->StartFertigStatus, 1);
    EXPECT_TRUE(ScreenForm->isVisible());
    EXPECT_EQ(ToolForm->drawing.OrigBmp.toImage(), picture);
    // Ends the test before calls()[0] is read if no call came.
    ASSERT_EQ(kwin.calls().size(), 1u);
    EXPECT_EQ(kwin.calls()[0].output, QGuiApplication::primaryScreen()->name());
}

TEST_F(KWinStartFixture, AStartKWinFailsEndsInTheMessageWithoutThePortal)
{
    const Answer answers[]
        = { Answer::Refused, Answer::Failed, Answer::Short, Answer::Empty, Answer::Silent };
    // One fake serves all the rounds, and start() sets its answer anew each time.
    FakeKWin kwin(bus, { knownPicture(primaryScreenSize().width(), primaryScreenSize().height()) });
    for (const Answer answer : answers) {
        SCOPED_TRACE(int(answer));
        // Cleared so that exactly one message per failed Start can be checked.
        messages.clear();
        start(kwin, answer);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, unreadable);
        EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
        // Back in the state before the Start, with the palette visible and nothing frozen; the
        // next round of the loop begins from here.
        EXPECT_EQ(ToolForm->StartFertigStatus, 0);
        EXPECT_FALSE(ScreenForm->isVisible());
        EXPECT_TRUE(ToolForm->isVisible());
    }
}

} // namespace

#include "test_kwin_screenshot.moc"

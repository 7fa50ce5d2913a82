// The end of the run that the end-to-end tests cannot bring about: the
// session manager's, and a message box left until it goes by itself.
#include "FormFixture.h"
#include "app/SessionEnd.h"
#include "settings/Einstellungsspeicher.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

// Far beyond any wait here: it only keeps a broken build from waiting for ever.
constexpr auto hangGuard = 30s;

// The session manager's end as Qt delivers it: a quit event sent to the application.
void sessionManagerEnds()
{
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
}

// The event loop until something ends it: its exit code, -1 from the guard.
int runEventLoop()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(hangGuard);
    return QApplication::exec();
}

QString blockedWriteMessage(const QString& file)
{
    return QStringLiteral("Die Einstellungen konnten nicht in „%1“ gespeichert werden: "
                          "ein Teil des Pfades ist kein Ordner.")
        .arg(file);
}

bool hasLine(const std::string& text, const QString& line)
{
    return QString::fromStdString(text).split(QLatin1Char('\n')).contains(line);
}

class SessionManagerEnd : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        showPalette();
        // Unlike the value read, so that the write shows.
        settings().FarbMode = 14;
    }

    // A regular file where the settings folder belongs: every write fails.
    void blockSettingsFolder()
    {
        QFile blocker(QFileInfo(Einstellungsdatei()).absolutePath());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        ASSERT_EQ(blocker.write(blockerContents), blockerContents.size());
    }

    static QByteArray settingsFolderContents()
    {
        QFile blocker(QFileInfo(Einstellungsdatei()).absolutePath());
        return blocker.open(QIODevice::ReadOnly) ? blocker.readAll() : QByteArray();
    }

    const QByteArray blockerContents = "kein Ordner\n";
};

TEST_F(SessionManagerEnd, WritesTheSettingsWithoutABoxAndEndsTheRun)
{
    const SessionEnd sessionEnd(*ToolForm);
    QTimer::singleShot(0, qApp, sessionManagerEnds);

    testing::internal::CaptureStderr();
    const int exitCode = runEventLoop();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(EinstellungenLesen(Einstellungen {}).FarbMode, 14);
    EXPECT_EQ(QString::fromStdString(errors).indexOf(QStringLiteral("scrawlpad:")), -1) << errors;
}

TEST_F(SessionManagerEnd, ReportsAFailedWriteOnStderrWithoutABox)
{
    ASSERT_NO_FATAL_FAILURE(blockSettingsFolder());
    const SessionEnd sessionEnd(*ToolForm);
    QTimer::singleShot(0, qApp, sessionManagerEnds);

    testing::internal::CaptureStderr();
    const int exitCode = runEventLoop();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(hasLine(errors, QStringLiteral("scrawlpad: ") + blockedWriteMessage(Einstellungsdatei())))
        << errors;
    EXPECT_EQ(settingsFolderContents(), blockerContents);
}

// The user closes the palette, the write fails and its box waits; the
// session's end comes meanwhile.
TEST_F(SessionManagerEnd, WhileThePalettesErrorBoxIsUpClosesTheBoxAndEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(blockSettingsFolder());
    setMessageObserver({});
    // With it, "Fertig" closes the palette.
    settings().AutoClose = true;
    const SessionEnd sessionEnd(*ToolForm);
    QString shownText;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !shownText.isEmpty())
            return;
        shownText = box->text();
        sessionManagerEnds();
    });
    watch.start(10ms);
    QTimer::singleShot(0, ToolForm, [] {
        QTest::mouseClick(ToolForm->StartFertigBtn, Qt::LeftButton);
        QTest::mouseClick(ToolForm->StartFertigBtn, Qt::LeftButton);
    });

    const int exitCode = runEventLoop();
    watch.stop();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(shownText, blockedWriteMessage(Einstellungsdatei()));
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<const QMessageBox*>(window) && window->isVisible());
    EXPECT_EQ(settingsFolderContents(), blockerContents);
}

TEST(MessageBox, GivenATimeClosesItselfAfterIt)
{
    QString shownText;
    QTimer::singleShot(0, qApp, [&] {
        if (const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            shownText = box->text();
    });
    bool guardClosedIt = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardClosedIt = true;
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    guard.start(hangGuard);

    Meldungsdialog(QStringLiteral("Geht von selbst."), Meldungsart::Fehler, nullptr, 50ms);

    EXPECT_EQ(shownText, QStringLiteral("Geht von selbst."));
    EXPECT_FALSE(guardClosedIt);
}

} // namespace

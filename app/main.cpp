#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "app/NoMultiInst.h"
#include "app/ProcessMemory.h"
#include "app/QtTranslation.h"
#include "app/SessionEnd.h"
#include "app/StartChannel.h"
#include "app/UserActivation.h"
#include "palette/ToolForm.h"
#include "settings/InfoBox.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <chrono>
#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// --help, --version or a mistake: answered without a display, and with Qt's
// words in German as everywhere else.
int answer(const CommandLine& commandLine)
{
    static char name[] = "scrawlpad";
    static char* names[] = { name, nullptr };
    int count = 1;
    const QCoreApplication application(count, names);
    QTranslator qtTexts;
    installQtTranslation(qtTexts);
    const bool mistake = commandLine.request() == CommandLine::Request::Mistake;
    std::fputs(qUtf8Printable(commandLine.answer()), mistake ? stderr : stdout);
    return mistake ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine commandLine(argumentsOf(argc, argv), QLatin1StringView(Versionstext));
    const CommandLine::Request request = commandLine.request();
    if (request != CommandLine::Request::Run && request != CommandLine::Request::Start)
        return answer(commandLine);
    chooseSessionPlatform();
    // Without a window system QApplication would abort.
    if (const auto problem = displayProblem()) {
        std::fprintf(stderr, "scrawlpad: %s\n", problem->c_str());
        return 1;
    }
    returnLargeBlocksOnFree();
    QApplication app(argc, argv);
    QTranslator qtTexts;
    installQtTranslation(qtTexts);
    // One copy per user and display: a second start says so, brings the
    // running copy to the front and ends, and --start has the running copy
    // start instead.
    const NoMultiInst guard;
    if (guard.result() == NoMultiInst::Result::AlreadyRunning) {
        using namespace std::chrono_literals;
        if (request == CommandLine::Request::Start
            && sendStart(guard.socketPath(), 2s, commandLine.screenMode()))
            return 0;
        // Once the message is read, the running copy comes to the front as at
        // the input that closed it.
        const InputTimeRecorder input;
        Meldungsdialog(QStringLiteral("Die Anwendung läuft bereits."), Meldungsart::Information);
        sendRaise(guard.socketPath(), input.lastTime(), 2s);
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("Scrawlpad"));
    QApplication::setOrganizationName(QStringLiteral("Kestrelworks"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrelworks.Scrawlpad"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/scrawlpad.png")));
    // The surface may be hidden while the palette lives; only the palette's
    // close ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    FormenErzeugen();
    int exitCode = 0;
    {
        // Without the lock the socket may be another copy's.
        const bool guarded = guard.result() == NoMultiInst::Result::Acquired;
        StartListener startListener(guarded ? guard.socketPath() : QString());
        QObject::connect(&startListener, &StartListener::startRequested, ToolForm, &TToolForm::requestStart);
        QObject::connect(&startListener, &StartListener::raiseRequested, ToolForm,
            [](quint32 userTime) { bringToFront(*ToolForm, userTime); });
        ToolForm->setRunScreenMode(commandLine.screenMode());
        if (request == CommandLine::Request::Start)
            ToolForm->requestStart();
        SessionEnd sessionEnd(*ToolForm);
        ToolForm->show();
        exitCode = QApplication::exec();
    }
    FormenFreigeben();
    return exitCode;
}

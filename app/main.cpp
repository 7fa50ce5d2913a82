#include "app/DisplayCheck.h"
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "app/NoMultiInst.h"
#include "app/SessionEnd.h"
#include "palette/ToolForm.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv)
{
    // Without a window system QApplication would abort.
    if (const auto problem = displayProblem()) {
        std::fprintf(stderr, "scrawlpad: %s\n", problem->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    // One copy per user: a second start says so and ends.
    const NoMultiInst guard;
    if (guard.result() == NoMultiInst::Result::AlreadyRunning) {
        Meldungsdialog(QStringLiteral("Die Anwendung läuft bereits."), Meldungsart::Information);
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
        SessionEnd sessionEnd(*ToolForm);
        ToolForm->show();
        exitCode = QApplication::exec();
    }
    FormenFreigeben();
    return exitCode;
}

#include "settings/DokumentOeffnen.h"

#include "app/Meldungsdialog.h"
#include "app/ProgramRun.h"
#include "app/ProgramTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> instance;
    return instance;
}

} // namespace

QString ProgrammVerzeichnis()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // Before the application object, as the language is chosen: the file that Qt takes too.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(program).path() + QLatin1Char('/');
}

void DokumentOeffnen(const QString& ziel, QWidget* owner)
{
    // A web address stays as it is; a bare path becomes a file address.
    const QUrl adresse = QUrl::fromUserInput(ziel);
    auto reportFailure = [ziel, owner = QPointer<QWidget>(owner)] {
        // The owner may have been closed while the opener ran.
        QWidget* above = owner && owner->isVisible() ? owner.data() : nullptr;
        Meldungsdialog(DokumentFehlerText(ziel), Meldungsart::Fehler, above);
    };
    if (opener()) {
        if (!opener()(adresse))
            reportFailure();
        return;
    }
    // xdg-open may wait for the browser it starts: its answer comes later.
    runProgram(QStringLiteral("xdg-open"), { QString::fromLatin1(adresse.toEncoded()) }, qApp,
        [reportFailure](bool opened) {
            if (!opened)
                reportFailure();
        });
}

QString DokumentFehlerText(const QString& ziel)
{
    return translated(Texts::DocumentFailed).arg(ziel);
}

void setDocumentOpener(std::function<bool(const QUrl&)> replacement)
{
    opener() = std::move(replacement);
}

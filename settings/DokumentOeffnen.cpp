#include "settings/DokumentOeffnen.h"

#include "app/Meldungsdialog.h"
#include "app/ProgramRun.h"

#include <QCoreApplication>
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
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void DokumentOeffnen(const QString& ziel, QWidget* besitzer)
{
    // A web address stays as it is; a bare path becomes a file address.
    const QUrl adresse = QUrl::fromUserInput(ziel);
    auto fehlgeschlagen = [ziel, besitzer = QPointer<QWidget>(besitzer)] {
        // The owner may have been closed while the opener ran.
        QWidget* ueber = besitzer && besitzer->isVisible() ? besitzer.data() : nullptr;
        Meldungsdialog(DokumentFehlerText(ziel), Meldungsart::Fehler, ueber);
    };
    if (opener()) {
        if (!opener()(adresse))
            fehlgeschlagen();
        return;
    }
    // xdg-open may wait for the browser it starts: its answer comes later.
    runProgram(QStringLiteral("xdg-open"), { QString::fromLatin1(adresse.toEncoded()) }, qApp,
        [fehlgeschlagen](bool geoeffnet) {
            if (!geoeffnet)
                fehlgeschlagen();
        });
}

QString DokumentFehlerText(const QString& ziel)
{
    return ziel
        + QStringLiteral(" kann nicht geöffnet werden. Sie benötigen einen Internet-Browser (z.B. Internet "
                         "Explorer oder Firefox) um dieses Dokument anzusehen.");
}

void setDokumentOeffner(std::function<bool(const QUrl&)> oeffner)
{
    opener() = std::move(oeffner);
}

#include "settings/DokumentOeffnen.h"

#include "app/Meldungsdialog.h"

#include <QCoreApplication>
#include <QDesktopServices>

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

void DokumentOeffnen(const QString& ziel)
{
    // A web address stays as it is; a bare path becomes a file address.
    const QUrl adresse = QUrl::fromUserInput(ziel);
    const bool geoeffnet = opener() ? opener()(adresse) : QDesktopServices::openUrl(adresse);
    if (!geoeffnet)
        Meldungsdialog(DokumentFehlerText(ziel), Meldungsart::Fehler);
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

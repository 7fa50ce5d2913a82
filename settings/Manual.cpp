/*
 * Finds the manual relative to the program's own folder and gives the path of its page only if
 * that file exists, so callers can test for empty.
 */
#include "settings/Manual.h"

#include "settings/DokumentOeffnen.h"

#include <QDir>
#include <QFileInfo>

QString installedManualFolder()
{
    return QDir::cleanPath(ProgrammVerzeichnis() + QStringLiteral(SCRAWLPAD_MANUAL_FROM_PROGRAM));
}

QString manualPage(const QString& folder, QLocale::Language language)
{
    const QString name
        = language == QLocale::German ? QStringLiteral("manual-de.html") : QStringLiteral("manual-en.html");
    const QString page = QDir(folder).filePath(name);
    return QFileInfo(page).isFile() ? page : QString();
}

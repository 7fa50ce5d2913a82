#pragma once

#include <QLocale>
#include <QString>

// The folder of the manual installed with the program, share/scrawlpad/manual
// beside the program's bin folder, wherever the program was installed. Needs
// a QCoreApplication.
QString installedManualFolder();

// The manual's page in `folder` for the program's language: the German page
// for German, the English one for every other language. Empty when that page
// is not there.
QString manualPage(const QString& folder, QLocale::Language language);

#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The folder of the running program file, with a trailing "/". The current
// working directory plays no part. Needs a QCoreApplication.
QString ProgrammVerzeichnis();

// Opens a web address or a document path in the program the desktop has for
// it, the browser for web addresses. The info box stays open meanwhile. When
// nothing can open it, the user is told once through Meldungsdialog, with
// DokumentFehlerText, and nothing else happens.
void DokumentOeffnen(const QString& ziel);

// The error text for a target that could not be opened; it starts with the
// target exactly as given.
QString DokumentFehlerText(const QString& ziel);

// While an opener is set, DokumentOeffnen hands it the address instead of the
// desktop, so that tests neither launch a browser nor depend on one. It
// returns whether the address was opened. An empty function restores the
// desktop's opener.
void setDokumentOeffner(std::function<bool(const QUrl&)> oeffner);

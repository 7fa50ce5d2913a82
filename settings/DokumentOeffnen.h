#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The folder of the running program file, with a trailing "/". The current
// working directory plays no part. Also before the QCoreApplication exists.
QString ProgrammVerzeichnis();

// Opens a web address or a document path in the program the desktop has for
// it, the browser for web addresses, through xdg-open. The info box stays
// open and usable meanwhile. When xdg-open cannot start or reports a failure,
// which may come a while after the call, the user is told once through
// Meldungsdialog, with DokumentFehlerText, above `owner` while that is
// still shown, and nothing else happens.
void DokumentOeffnen(const QString& ziel, QWidget* owner = nullptr);

// The error text for a target that could not be opened, with the target
// exactly as given; the German text starts with it.
QString DokumentFehlerText(const QString& ziel);

// While an opener is set, DokumentOeffnen hands it the address instead of
// xdg-open, so that tests neither launch a browser nor depend on one. It
// returns whether the address was opened, and a failure is reported at once.
// An empty function restores xdg-open.
void setDocumentOpener(std::function<bool(const QUrl&)> replacement);

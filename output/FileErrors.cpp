#include "output/FileErrors.h"

#include <cstring>
#include <sys/stat.h>

namespace {

struct Reason {
    int error;
    const char* text;
};

// The failures of writing a file that a user may meet; anything else is
// named by its number and symbol, which a helper can look up.
constexpr Reason reasons[] = {
    { EACCES, "der Zugriff wurde verweigert" },
    { EPERM, "der Zugriff wurde verweigert" },
    { EROFS, "das Dateisystem ist schreibgeschützt" },
    { ENOENT, "der Ordner existiert nicht" },
    { ENOTDIR, "ein Teil des Pfades ist kein Ordner" },
    { EISDIR, "unter diesem Namen gibt es bereits einen Ordner" },
    { EEXIST, "unter diesem Namen ist eben eine andere Datei entstanden" },
    { ELOOP, "der Name führt über zu viele symbolische Verweise" },
    { ENOSPC, "auf dem Datenträger ist kein Platz mehr frei" },
    { EDQUOT, "das Speicherkontingent ist erschöpft" },
    { EFBIG, "die Datei wird zu groß" },
    { ENAMETOOLONG, "der Dateiname ist zu lang" },
    { EIO, "beim Schreiben ist ein Ein-/Ausgabefehler aufgetreten" },
    { EINTR, "der Vorgang wurde unterbrochen" },
    { EAGAIN, "die Datei ist vorübergehend nicht verfügbar" },
    { EBUSY, "die Datei wird gerade benutzt" },
    { ETXTBSY, "die Datei wird gerade als Programm ausgeführt" },
    { ENOMEM, "der Arbeitsspeicher reicht nicht aus" },
    { EMFILE, "das Programm hat zu viele Dateien geöffnet" },
    { ENFILE, "im System sind zu viele Dateien geöffnet" },
    { EMLINK, "der Ordner nimmt keine weiteren Einträge auf" },
    { EXDEV, "der Vorgang ist über Dateisysteme hinweg nicht möglich" },
    { EOPNOTSUPP, "das Dateisystem unterstützt diesen Vorgang nicht" },
    { EINVAL, "das Dateisystem lehnt den Vorgang ab" },
    { ENXIO, "unter diesem Namen ist kein erreichbares Gerät" },
    { ESTALE, "die Datei auf dem Netzlaufwerk ist nicht mehr gültig" },
    { ETIMEDOUT, "das Netzlaufwerk antwortet nicht" },
    { ENOTCONN, "die Verbindung zum Dateisystem ist getrennt" },
};

} // namespace

QString systemReason(int error)
{
    for (const Reason& reason : reasons) {
        if (reason.error == error)
            return QString::fromUtf8(reason.text);
    }
    const char* symbol = ::strerrorname_np(error);
    return QStringLiteral("das System meldet den Fehler %1 (%2)")
        .arg(error)
        .arg(symbol ? QLatin1StringView(symbol) : QLatin1StringView("unbekannt"));
}

QString kindReason(mode_t type)
{
    if (S_ISDIR(type))
        return systemReason(EISDIR);
    if (S_ISCHR(type) || S_ISBLK(type))
        return QStringLiteral("unter diesem Namen gibt es bereits ein Gerät");
    if (S_ISFIFO(type))
        return QStringLiteral("unter diesem Namen gibt es bereits eine benannte Pipe");
    if (S_ISSOCK(type))
        return QStringLiteral("unter diesem Namen gibt es bereits einen Socket");
    return QStringLiteral("unter diesem Namen gibt es bereits etwas anderes als eine Datei");
}
